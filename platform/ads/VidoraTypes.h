#pragma once
// The video ad SDK's enumerations and metadata records. Errors and states go into log texts by the
// names the SDK gives them (VidoraName).

#include <map>
#include <string>
#include <string_view>
#include <utility>

enum class VidoraInitializationError { InternalError, InvalidArgument, AdBlockerDetected };
enum class VidoraLoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class VidoraShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
    Timeout
};
enum class VidoraShowCompletionState { Skipped, Completed, Unknown };

std::string_view VidoraName(VidoraInitializationError error);
std::string_view VidoraName(VidoraLoadError error);
std::string_view VidoraName(VidoraShowError error);
std::string_view VidoraName(VidoraShowCompletionState state);

// A metadata record: a category ("user", "gdpr", "privacy") with text keys and values.
class VidoraMetaData {
  public:
    explicit VidoraMetaData(std::string category) : category(std::move(category)) {}
    void Set(std::string key, std::string value) { values[std::move(key)] = std::move(value); }

    const std::string& Category() const { return category; }
    const std::map<std::string, std::string>& Values() const { return values; }

  private:
    std::string category;
    std::map<std::string, std::string> values;
};
