// Outcome of an operation that can fail: a value or a message a person can act on.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace orla {

struct Error {
    std::string message;
    int code = 0;  // the system error code where one exists (errno-style), else 0
};

template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error)) {}

    explicit operator bool() const { return value_.has_value(); }
    bool ok() const { return value_.has_value(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    const Error& error() const { return error_; }

private:
    std::optional<T> value_;
    Error error_;
};

// For operations with nothing to return but success.
struct Done {};
using Status = Result<Done>;
inline Status Ok() { return Done{}; }

}  // namespace orla
