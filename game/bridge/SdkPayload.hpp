#pragma once
// A callback payload from the SDK: a JSON object with named members. Anything else (not JSON, an
// array, a number) is logged with the callback's name and read as an empty object, so a broken
// payload turns into "nothing known" rather than a crash: missing or mistyped members read as ""
// and false.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace brevo {

class SdkPayload {
 public:
  // `where` names the callback in log lines.
  static SdkPayload Parse(std::string_view text, std::string_view where);

  std::string GetString(const std::string& member) const;
  bool GetBool(const std::string& member) const;
  bool Has(const std::string& member) const;
  bool valid() const { return valid_; }

 private:
  nlohmann::json object_ = nlohmann::json::object();
  std::string where_;
  bool valid_ = false;
};

}  // namespace brevo
