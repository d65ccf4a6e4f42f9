#pragma once
// Result<T>: a value or an error text, for everything that reads outside data (files, pictures,
// downloads). Callers test it, take the value or pass the error on; nothing throws. AM_TRY and
// AM_TRY_ASSIGN pass a failure on unchanged, as SerenityOS's TRY does.

#include <cassert>
#include <string>
#include <utility>
#include <variant>

struct Error {
    std::string message;
};

template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : data(std::move(value)) {}
    Result(Error error) : data(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(data); }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok() && "Result::value() on an error: test ok() first");
        return std::get<T>(data);
    }
    const T& value() const& {
        assert(ok() && "Result::value() on an error: test ok() first");
        return std::get<T>(data);
    }
    T&& value() && {
        assert(ok() && "Result::value() on an error: test ok() first");
        return std::get<T>(std::move(data));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const std::string& error() const {
        assert(!ok() && "Result::error() on a value: test ok() first");
        return std::get<Error>(data).message;
    }

  private:
    std::variant<T, Error> data;
};

// Status: success or an error text, for operations without a value.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : failed(true), message(std::move(error.message)) {}
    static Status Ok() { return Status(); }

    bool ok() const { return !failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return message; }

  private:
    bool failed = false;
    std::string message;
};

inline Error MakeError(std::string message) {
    return Error{std::move(message)};
}

// AM_TRY(expression): when the Result or Status fails, the calling function returns its error (as
// a Status or a Result of any type); otherwise it goes on.
#define AM_TRY(expression)                                                                                   \
    do {                                                                                                     \
        if (auto&& am_try_ = (expression); !am_try_) {                                                       \
            return MakeError(am_try_.error());                                                               \
        }                                                                                                    \
    } while (false)

// AM_TRY_ASSIGN(declaration, expression): the same for a Result, whose value the declaration then
// takes:  AM_TRY_ASSIGN(std::string path, Join(name));
#define AM_TRY_ASSIGN(declaration, expression)                                                               \
    auto&& AM_TRY_NAME_(__LINE__) = (expression);                                                            \
    if (!AM_TRY_NAME_(__LINE__)) {                                                                           \
        return MakeError(AM_TRY_NAME_(__LINE__).error());                                                    \
    }                                                                                                        \
    declaration = std::move(*AM_TRY_NAME_(__LINE__))
#define AM_TRY_NAME_(line) AM_TRY_JOIN_(am_try_, line)
#define AM_TRY_JOIN_(a, b) a##b
