// Changes the user's international settings for the length of a test.
#pragma once

#include <initializer_list>
#include <span>
#include <utility>

#include "platform/kernel/profile.h"

namespace kv::test {

class IntlSettings {
public:
    using Setting = std::pair<const char*, const char*>;

    IntlSettings(std::initializer_list<Setting> settings)
        : IntlSettings(std::span(settings.begin(), settings.end()))
    {
    }
    explicit IntlSettings(std::span<const Setting> settings)
    {
        for (const auto& [key, value] : settings)
            WriteProfileString("intl", key, value);
    }
    // Without a key the call drops the whole section, not just the keys written above. Two of
    // these therefore cannot overlap: the end of the first would take the other's settings with
    // it.
    ~IntlSettings() { WriteProfileString("intl", std::nullopt, std::nullopt); }
    IntlSettings(const IntlSettings&) = delete;
    IntlSettings& operator=(const IntlSettings&) = delete;
};

} // namespace kv::test
