// An argument or the answer of a driver request: nothing, a number, a text, or one record, list or pointer of the type
// that the request names. Reading the wrong type gives 0, "" or null.
#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kv {

class DbiSlot {
public:
    template <typename T>
    void set(T value)
    {
        if constexpr (std::integral<T>)
            value_ = static_cast<std::int64_t>(value);
        else
            value_ = std::move(value);
    }

    void set_text(std::string_view text) { value_ = std::string(text); }
    void clear() { value_.reset(); }
    bool empty() const { return !value_.has_value(); }

    template <typename T>
    const T* get() const
    {
        return std::any_cast<T>(&value_);
    }

    // Moves the value out and leaves the slot empty.
    template <typename T>
    std::optional<T> take()
    {
        std::optional<T> taken;
        if (T* held = std::any_cast<T>(&value_))
            taken = std::move(*held);
        clear();
        return taken;
    }

    std::int64_t number() const
    {
        const auto* held = get<std::int64_t>();
        return held ? *held : 0;
    }

    std::string text() const
    {
        const auto* held = get<std::string>();
        return held ? *held : std::string();
    }

private:
    std::any value_;
};

} // namespace kv
