// File messages: the JSON text of a file message's body and attributes read into its FileInfo.
#include "net/chat/RTMClient.h"

#include <stdexcept>

#include "net/rpc/Json.h"

namespace com::tdnn::rtm {

namespace {

// Without a recorder the failure passes silently and the caller carries on.
void ReportFailure(const std::shared_ptr<common::ErrorRecorder>& recorder, const std::string& message,
            const std::exception& e) {
  if (recorder) recorder->RecordError(message, e);
}

// Text only; another kind fails the caller's decoding.
std::string WantText(const common::Value& v, const char* key) {
  if (!v.IsString()) throw std::invalid_argument(std::string("\"") + key + "\" of kind " + v.KindName() + " is not text");
  return std::string(v.AsString());
}

// Text, or none for JSON null.
std::optional<std::string> TextOrNone(const common::Value& v, const char* key) {
  if (v.IsNull()) return std::nullopt;
  return WantText(v, key);
}

}  // namespace

// Tells bytes from other kinds; a missing or null body throws instead of counting as text.
bool RTMClient::CheckBinaryType(const common::Value* value) {
  if (!value || value->IsNull()) throw std::invalid_argument("message body is none");
  return value->IsBytes();
}

// The FileInfo must exist before the two parsers run, as both write through message.fileInfo. They
// fail independently: a body that is not valid JSON does not stop the attributes from being read.
void RTMClient::BuildFileInfo(BaseMessage& message, const std::shared_ptr<common::ErrorRecorder>& errorRecorder) {
  message.fileInfo = std::make_shared<FileInfo>();
  ParseFileMessage(message, errorRecorder);
  ParseFileAttrs(message, errorRecorder);
}

void RTMClient::ParseFileMessage(BaseMessage& message, const std::shared_ptr<common::ErrorRecorder>& errorRecorder) {
  const std::string text = message.stringMessage.value_or("");
  common::ValueMap body;
  // Only malformed JSON is caught here. A field of the wrong kind, such as a number for "url",
  // throws on to the caller.
  try {
    body = common::Json::ParseObject(text);
  } catch (const common::JsonException& e) {
    ReportFailure(errorRecorder, "Parse file msg error. Full msg: " + text, e);
    return;
  }
  FileInfo& info = *message.fileInfo;
  if (const common::Value* url = body.Find("url")) info.url = TextOrNone(*url, "url");
  if (const common::Value* size = body.Find("size")) info.size = common::ConvertTo<int32_t>(*size);
  if (message.messageType == MessageTypes::FileWithSurl) {
    if (const common::Value* surl = body.Find("surl")) info.surl = TextOrNone(*surl, "surl");
  }
  // Once the body is decoded the raw text is dropped; after a parse failure it stays in the
  // message.
  message.stringMessage.reset();
}

// Splits the attributes into the library's own part, "rtm", and the sender's part, "custom", which
// then replaces message.attrs. For
// {"rtm":{"type":"audiomsg","lang":"en","duration":1200},"custom":"hi"} the info is marked as
// audio with language "en" and duration 1200, and attrs becomes "hi".
void RTMClient::ParseFileAttrs(BaseMessage& message, const std::shared_ptr<common::ErrorRecorder>& errorRecorder) {
  const std::string text = message.attrs.value_or("");
  common::ValueMap attrs;
  try {
    attrs = common::Json::ParseObject(text);
  } catch (const common::JsonException& e) {
    ReportFailure(errorRecorder, "Parse file attrs error. Full attrs: " + text, e);
    return;
  }
  FileInfo& info = *message.fileInfo;
  if (const common::Value* rtm = attrs.Find("rtm")) {
    if (!rtm->IsMap()) throw std::invalid_argument("\"rtm\" of file attrs is not an object");
    const common::ValueMap& rtmMap = rtm->AsMap();
    if (const common::Value* type = rtmMap.Find("type")) {
      if (WantText(*type, "type") == "audiomsg") info.isRTMAudio = true;
    }
    // Language and duration are taken only for audio messages; on other files they are ignored
    // even when present.
    if (info.isRTMAudio) {
      if (const common::Value* lang = rtmMap.Find("lang")) info.language = WantText(*lang, "lang");
      if (const common::Value* duration = rtmMap.Find("duration")) {
        info.duration = common::ConvertTo<int32_t>(*duration);
      }
    }
  }
  const common::Value* custom = attrs.Find("custom");
  // Without a "custom" entry attrs keeps its full original text, the "rtm" part included.
  if (!custom) return;
  // An object or null is turned back into JSON text, since attrs holds a string.
  if (custom->IsMap() || custom->IsNull()) {
    try {
      message.attrs = common::Json::ToString(*custom);
      return;
    } catch (const std::exception&) {
      // Falls through to the text test below.
    }
  }
  if (custom->IsString()) {
    message.attrs = std::string(custom->AsString());
    return;
  }
  // Reached by numbers, booleans, lists and the like, and by an object that could not be written
  // as JSON. The exception is built only to be recorded, not thrown, and the message keeps its
  // full attributes.
  const std::runtime_error failure(std::string("custom attrs of kind ") + custom->KindName() + " is not text");
  ReportFailure(errorRecorder, "Convert user attrs to string type for file attrs error. Full attrs: " + text, failure);
  message.attrs = text;
}

}  // namespace com::tdnn::rtm
