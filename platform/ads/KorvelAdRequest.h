#pragma once
// KorvelAdRequest: one ad request of the display ad SDK with its named extras (say "npa" = "1" for
// non-personalised ads), made with KorvelAdRequest::Builder.

#include <map>
#include <string>
#include <utility>

class KorvelAdRequest {
  public:
    class Builder {
      public:
        Builder& AddExtra(std::string key, std::string value) {
            extras[std::move(key)] = std::move(value);
            return *this;
        }
        KorvelAdRequest Build() const { return KorvelAdRequest(extras); }

      private:
        std::map<std::string, std::string> extras;
    };

    const std::map<std::string, std::string>& Extras() const { return extras; }
    // The extra's value, or empty when the request has none of that name.
    std::string Extra(const std::string& key) const {
        auto found = extras.find(key);
        return found == extras.end() ? std::string() : found->second;
    }

  private:
    explicit KorvelAdRequest(std::map<std::string, std::string> extras) : extras(std::move(extras)) {}
    std::map<std::string, std::string> extras;
};
