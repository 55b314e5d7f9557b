#pragma once

#include "model/errors.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

// The one way fallible work at the program's edges (card files, charts
// written or encoded, the tools' cards and outputs) reports how it went: a
// Result holds either the work's value or the Error that stopped it. Callers
// look at it before they use it: `if (!result) return result.error();`. Its
// methods are named as std::expected's: has_value(), value(), value_or(),
// error().
namespace nettarin {

namespace detail {

// A value asked of a result that holds an error, or the other way round: a
// mistake in the program, never a user's. Ends the program, naming the
// error that was not looked at.
[[noreturn]] void failedResultAccess(const char *what, const Error *error);

} // namespace detail

template<typename T>
class [[nodiscard]] Result
{
    static_assert(!std::is_reference_v<T> && !std::is_same_v<std::decay_t<T>, Error>,
                  "a Result holds a value or an Error");

public:
    Result(const T &value)
        : m_state(std::in_place_index<0>, value)
    {
    }
    Result(T &&value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    Result(Error error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    bool has_value() const noexcept { return m_state.index() == 0; }
    explicit operator bool() const noexcept { return has_value(); }

    const T &value() const &
    {
        check();
        return *std::get_if<0>(&m_state);
    }
    T &value() &
    {
        check();
        return *std::get_if<0>(&m_state);
    }
    T &&value() &&
    {
        check();
        return std::move(*std::get_if<0>(&m_state));
    }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    T &&operator*() && { return std::move(*this).value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    // The value, or `fallback` when the work failed.
    template<typename U>
    T value_or(U &&fallback) const &
    {
        if (const T *value = std::get_if<0>(&m_state))
            return *value;
        return static_cast<T>(std::forward<U>(fallback));
    }
    template<typename U>
    T value_or(U &&fallback) &&
    {
        if (T *value = std::get_if<0>(&m_state))
            return std::move(*value);
        return static_cast<T>(std::forward<U>(fallback));
    }

    const Error &error() const
    {
        const Error *error = std::get_if<1>(&m_state);
        if (!error)
            detail::failedResultAccess("error() of a result that holds a value", nullptr);
        return *error;
    }

private:
    void check() const
    {
        if (const Error *error = std::get_if<1>(&m_state))
            detail::failedResultAccess("value() of a result that holds an error", error);
    }

    std::variant<T, Error> m_state;
};

// Work that gives nothing back but may fail.
template<>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
    {
    }

    bool has_value() const noexcept { return !m_error.has_value(); }
    explicit operator bool() const noexcept { return has_value(); }

    const Error &error() const
    {
        if (!m_error)
            detail::failedResultAccess("error() of a result that holds a value", nullptr);
        return *m_error;
    }

private:
    std::optional<Error> m_error;
};

} // namespace nettarin
