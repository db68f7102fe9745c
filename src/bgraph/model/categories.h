// The labels along the category axis. Positions count from 1, and one may have no label.
// Appending and finding cost O(1), so that data set by label loads in linear time.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

class BgrCategoryList {
public:
    static constexpr int max_count = 32767;

    int count() const { return static_cast<int>(labels_.size()); }
    std::optional<std::string> label(int position) const;
    // The first with exactly this label.
    std::optional<int> find(std::string_view label) const;

    // Lengthens the list as needed. False for a position that cannot be.
    bool set_label(int position, std::string_view label);
    // These take a position that exists.
    void insert(int position, std::string_view label);
    void erase(int position);

private:
    void index_all();

    std::vector<std::optional<std::string>> labels_;
    std::unordered_map<std::string, int> positions_;
};

} // namespace kv
