// The JSON parser: a state machine over the text that accepts only an object at the root and
// is lenient where the chat service's writers are (a trailing comma before '}' or ']', text
// after the root, literals in any case, Infinity and NaN, leading zeros and signs).
// Positions in error texts count UTF-16 units of the text after NFC normalisation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "net/rpc/JsonException.h"
#include "net/rpc/Value.h"

namespace com::tdnn::common {

enum class JsonElementType : uint8_t {
  Empty = 0,
  Null = 1,
  Boolean = 2,
  String = 3,
  Int64 = 4,
  UInt64 = 5,
  Double = 6,
  Array = 7,
  Dictionary = 8,
};

const char* JsonElementTypeName(JsonElementType type);

// One parser per text; not reusable.
class JsonParser {
 public:
  // Open containers deeper than this are refused instead of growing without bound.
  static constexpr size_t MaxDepth = 512;

  // Checks the text (null, empty or white space only; invalid Unicode) and normalises it to
  // NFC. Throws InvalidJsonException.
  static JsonParser Create(std::string_view json);

  // The root object. Throws InvalidJsonException for malformed text, JsonTypeException when
  // the root is something else (or never closes).
  ValueMap ParseObject();

 private:
  struct JsonElement {
    Value* element;
    JsonElementType type;
  };

  explicit JsonParser(std::string json) : m_json(std::move(json)) {}

  void ParseCore();
  void Reset();
  void EnterObject();
  void ExitObject();
  void EnterArray();
  void ExitArray();
  void ProcessComma();
  void ProcessSemicolon();
  void ProcessString();
  void GeneralProcess();
  void ProcessNumber();
  std::string FetchString();
  void InsertNode(Value value, JsonElementType type);
  void FinishNode();
  void SetFlags(bool wantKey, bool wantValue, bool wantComma, bool wantSemicolon);

  // UTF-16 position of a byte position of the text.
  size_t Offset(size_t bytePos) const;
  // Whether at least n UTF-16 units follow bytePos.
  bool HasUnits(size_t bytePos, size_t n) const;
  [[noreturn]] void Fail(const std::string& message, std::exception_ptr inner = nullptr) const;

  std::string m_json;  // UTF-8, NFC
  size_t m_idx = 0;    // byte position
  std::string m_key;
  bool m_wantKey = false;
  bool m_wantValue = false;
  bool m_wantComma = false;
  bool m_wantSemicolon = false;
  std::vector<JsonElement> m_elementStack;
  Value m_root;  // the outermost container while it is open
  Value m_parseResult;
  JsonElementType m_resultType = JsonElementType::Empty;
};

}  // namespace com::tdnn::common
