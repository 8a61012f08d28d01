// BoundedJson: the one reader of JSON documents that come from outside the
// client (the version reply, the version manifests, whatever a web service
// answers, and the files stored from them). A document larger than its kind
// allows or nested deeper than MaxDepth containers is refused before any
// parser or walker sees it, so hostile input costs bounded memory and time
// and never recursion deeper than MaxDepth in code that walks the tree.
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Lumora::GameFramework {

class BoundedJson {
 public:
  // Containers inside containers, as the RPC coders cap MessagePack and their JSON.
  static constexpr size_t MaxDepth = 512;

  struct Limits {
    size_t maxBytes = 0;
    size_t maxDepth = MaxDepth;
  };

  enum class Fault { TooLarge, TooDeep, NotJson };

  // Thrown by Parse; what() says why, in words fit for a log line.
  class Error : public std::runtime_error {
   public:
    Error(Fault fault, const std::string& message) : std::runtime_error(message), m_fault(fault) {}
    Fault fault() const { return m_fault; }
    // Past a limit, as opposed to not JSON at all.
    bool PastLimit() const { return m_fault != Fault::NotJson; }

   private:
    Fault m_fault;
  };

  // Empty when the text is within the limits; otherwise why not ("3000000
  // bytes, more than the 2097152 allowed", "nested deeper than 512 levels at
  // byte 513"). Brackets inside strings do not count; the text need not be
  // JSON (that is the parser's to say).
  static std::string Check(std::string_view text, const Limits& limits);

  // The tree of a document within the limits. Throws Error past them or
  // for text that is not JSON.
  static nlohmann::json Parse(std::string_view text, const Limits& limits);

  // Hands a document within the limits to a SAX reader and answers what it
  // answers (the reader keeps its own account of why it stopped). Past the
  // limits the reader is not called: false, and *limitError says why.
  static bool SaxParse(std::string_view text, nlohmann::json_sax<nlohmann::json>& sax, const Limits& limits,
                       std::string* limitError);

  // At most maxBytes of the text for a log line, cut on a UTF-8 character
  // boundary and marked with the whole length when cut.
  static std::string Excerpt(std::string_view text, size_t maxBytes = 200);
};

}  // namespace Lumora::GameFramework
