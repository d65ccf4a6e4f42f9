/*
 * Turns the SDK's four enumerations into fixed upper-case texts for log lines, with one overload
 * for each, so the argument's type picks the table. The functions keep no state, and the views
 * they return point at string literals, so a caller may hold them for as long as the program runs.
 * A new enumerator needs its own case here, or it is logged as UNKNOWN.
 */
#include "platform/ads/VidoraTypes.h"

std::string_view VidoraName(VidoraInitializationError error) {
    switch (error) {
    case VidoraInitializationError::InternalError:
        return "INTERNAL_ERROR";
    case VidoraInitializationError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case VidoraInitializationError::AdBlockerDetected:
        return "AD_BLOCKER_DETECTED";
    }
    // Reached only by a value outside the enumerators, such as an integer cast to the type. The
    // switch has no default label, so compilers can warn when an enumerator lacks a case.
    return "UNKNOWN";
}

std::string_view VidoraName(VidoraLoadError error) {
    switch (error) {
    case VidoraLoadError::InitializeFailed:
        return "INITIALIZE_FAILED";
    case VidoraLoadError::InternalError:
        return "INTERNAL_ERROR";
    case VidoraLoadError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case VidoraLoadError::NoFill:
        return "NO_FILL";
    case VidoraLoadError::Timeout:
        return "TIMEOUT";
    }
    return "UNKNOWN";
}

std::string_view VidoraName(VidoraShowError error) {
    switch (error) {
    case VidoraShowError::NotInitialized:
        return "NOT_INITIALIZED";
    case VidoraShowError::NotReady:
        return "NOT_READY";
    case VidoraShowError::VideoPlayerError:
        return "VIDEO_PLAYER_ERROR";
    case VidoraShowError::InvalidArgument:
        return "INVALID_ARGUMENT";
    case VidoraShowError::NoConnection:
        return "NO_CONNECTION";
    case VidoraShowError::AlreadyShowing:
        return "ALREADY_SHOWING";
    case VidoraShowError::InternalError:
        return "INTERNAL_ERROR";
    case VidoraShowError::Timeout:
        return "TIMEOUT";
    }
    return "UNKNOWN";
}

std::string_view VidoraName(VidoraShowCompletionState state) {
    switch (state) {
    case VidoraShowCompletionState::Skipped:
        return "SKIPPED";
    case VidoraShowCompletionState::Completed:
        return "COMPLETED";
    case VidoraShowCompletionState::Unknown:
        return "UNKNOWN";
    }
    // Same text as the Unknown enumerator, so a log cannot tell that state from an out-of-range
    // value.
    return "UNKNOWN";
}
