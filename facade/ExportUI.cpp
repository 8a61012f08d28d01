// Exported types of the program's UI controls: the extended text control
// TextEx (its pipeline, localised text, fitting, link hit test, number jump
// and emoji helpers, the layout generator) and the static text helpers UIHelper.
#include <string>

#include "assets/EmojiConfig.h"
#include "engine/Utf.h"
#include "engine/Vector.h"
#include "engine/ui/EventData.h"
#include "facade/Exports.h"
#include "luabind/ClassBuilder.h"
#include "ui/TextEx.h"
#include "ui/UIHelper.h"

namespace Lumora::GameFramework::LuaExport {

using cobalt::lua::BinderTable;

namespace {

std::string OutputText(const TextEx& t) { return t.outputTextUtf8(); }
engine::TextGenerator* LayoutGenerator(TextEx& t) { return &t.cachedTextGeneratorForLayout(); }
int ColorType(const TextEx& t) { return static_cast<int>(t.colorType); }
void SetColorType(TextEx& t, int value) { t.colorType = static_cast<ConstDefine::TextFontColor>(value); }
bool IsClickHyperlink(const TextEx& t, const engine::PointerEventData& e, std::string& paramStr) {
  return t.IsClickHyperlink(e, paramStr);
}
bool IsClickHyperlinkEx(const TextEx& t, const engine::PointerEventData& e, bool outBox, std::string& paramStr,
                        engine::Vector2& center, engine::Vector2& size) {
  return t.IsClickHyperlinkEx(e, outBox, paramStr, center, size);
}
// The builder comes back with its line ended.
std::string EndLine(std::string s) {
  TextEx::EndLine(s);
  return s;
}
std::string EliminateEmj(const std::string& s) { return TextEx::EliminateEmj(s); }
std::string GetConvertedString(const std::string& name) {
  return engine::Utf16ToUtf8(TextEx::GetConvertedString(name));
}
bool CheckEmj(const std::string& s, int index, bool& hasPicture, int& length) {
  return TextEx::CheckEmj(engine::Utf8ToUtf16(s), index, hasPicture, length);
}

}  // namespace

void ExportUI(BinderTable& b) {
  b.Class<TextEx>("engine.UI.TextEx", [](auto& c) {
    c.template Field<&TextEx::m_PointerTween>("m_PointerTween")
        .template Field<&TextEx::m_TweenScale>("m_TweenScale")
        .template Field<&TextEx::m_isMaxWidth>("m_isMaxWidth")
        .template Field<&TextEx::m_maxWidth>("m_maxWidth")
        .template Field<&TextEx::supportHyperLink>("supportHyperLink")
        .template Field<&TextEx::supportStrikeThrough>("supportStrikeThrough")
        .template Field<&TextEx::m_useFirstArabic>("m_useFirstArabic")
        .template Field<&TextEx::m_supportEmoji>("m_supportEmoji")
        .template Property<&ColorType, &SetColorType>("colorType")
        .template Getter<&OutputText>("m_outputText")
        .template Getter<&TextEx::lineCount>("lineCount")
        .template Getter<&TextEx::isRich>("isRich")
        // Not an exported type: scripts hold it and hand it back to native code.
        .template Getter<&LayoutGenerator>("cachedTextGeneratorForLayout")
        .template Property<&TextEx::cull, &TextEx::SetCull>("m_Cull")
        .template Method<&TextEx::SetTextByKey>("SetTextByKey")
        .template Method<&TextEx::SetStaticText>("SetStaticText")
        .template Method<&TextEx::GetKey>("GetKey")
        .template Method<&TextEx::SetGray>("SetGray")
        .template Method<static_cast<void (TextEx::*)(const std::string&, const std::string&)>(&TextEx::SetColor)>(
            "SetColor")
        .template Method<&TextEx::SetTextBase>("SetTextBase")
        .template Method<&TextEx::ReplaceText>("ReplaceText")
        .template Method<&TextEx::SetFontSizeEx>("SetFontSize")
        .template Method<&TextEx::SetNewBestFitMaxFontSize>("SetNewBestFitMaxFontSize")
        .template Method<&TextEx::SetNewBestFitMinFontSize>("SetNewBestFitMinFontSize")
        .template Method<&TextEx::UpdateNewFontBestFit>("UpdateNewFontBestFit")
        .template Method<&TextEx::OnScreenResolutionChange>("OnScreenResolutionChange")
        .template Method<&TextEx::AutoSetPreferredHeight>("AutoSetPreferredHeight")
        .template Method<&TextEx::GetPreferredFontCount>("GetPreferredFontCount")
        .template Method<&TextEx::GetCharLength>("GetCharLength")
        .template Method<&TextEx::GetPreferredWidth>("GetPreferredWidth")
        .template Method<&TextEx::SetAlignmentEx>("SetAlignment")
        .template SelfMethod<&IsClickHyperlink>("IsClickHyperlink")
        .template SelfMethod<&IsClickHyperlinkEx>("IsClickHyperlinkEx")
        .template Method<&TextEx::JumpVal>("JumpVal")
        .template Method<&TextEx::JumpValUnit>("JumpValUnit")
        .template Method<&TextEx::JumpValKey>("JumpValKey")
        .template Method<&TextEx::ClearJump>("ClearJump")
        .template Method<&TextEx::ScrollVal>("ScrollVal")
        .template Method<&TextEx::StopScroll>("StopScroll")
        .template Method<&TextEx::IsSpace>("IsSpace")
        .template Method<&EndLine>("EndLine")
        .template Method<&EliminateEmj>("EliminateEmj")
        .template Method<&GetConvertedString>("GetConvertedString")
        .template Method<&CheckEmj>("CheckEmj")
        .template Method<&TextEx::InitEmjDic>("InitEmjDic");
  });

  b.Class<UIHelper>("UIHelper", [](auto& c) {
    using H = UIHelper;
    c.template Method<&H::isEmojiCharacter>("isEmojiCharacter")
        .template Method<&H::IsIn>("IsIn")
        .template Method<static_cast<std::string (*)(const std::string&)>(&H::FormatStringNoEmoji)>(
            "FormatStringNoEmoji")
        .template Method<&H::ClampText>("ClampText")
        .template Method<static_cast<std::optional<std::string> (*)(const TextEx*, const std::string&,
                                                                   const std::string&)>(&H::SetColor)>("SetColor")
        .template Method<static_cast<std::optional<std::string> (*)(const std::string&, const std::string&,
                                                                   const std::string&)>(&H::SetColor)>("SetColor")
        .template Method<&H::SetLink>("SetLink");
  });
}

}  // namespace Lumora::GameFramework::LuaExport
