// Adding to a constant pool and reading from it.
#include "objmgr/constant_pool.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kv {

// Where each run of four bytes of the pool starts: one chain of places for each value of a hash of the run,
// in the order of the pool. Places that share a hash but not the bytes are told apart by comparing. It costs
// some ten instructions and four bytes of memory for each byte added, and as much again to drop it, as a
// compiler drops the constants of an initial value once it has evaluated it.
class ObConstPool::RunIndex {
public:
    static constexpr std::size_t run = 4;

    RunIndex()
    {
        first_.fill(none);
        last_.fill(none);
    }

    // Takes in the places whose run the bytes appended since the last call complete.
    void catch_up(std::string_view bytes)
    {
        for (std::size_t place = next_.size(); place + run <= bytes.size(); ++place) {
            const std::size_t hash = hash_of(bytes.data() + place);
            next_.push_back(none);
            prev_.push_back(last_[hash]);
            if (last_[hash] == none)
                first_[hash] = static_cast<std::uint16_t>(place);
            else
                next_[last_[hash]] = static_cast<std::uint16_t>(place);
            last_[hash] = static_cast<std::uint16_t>(place);
        }
    }

    // Lets go of the places whose run reaches past `length`, before the pool's bytes are cut there. Each is
    // the last of its chain when it goes, as the places go from the end.
    void trim(std::string_view bytes, std::size_t length)
    {
        while (!next_.empty() && next_.size() - 1 + run > length) {
            const std::size_t place = next_.size() - 1;
            const std::size_t hash = hash_of(bytes.data() + place);
            const std::uint16_t before = prev_.back();
            last_[hash] = before;
            if (before == none)
                first_[hash] = none;
            else
                next_[before] = none;
            next_.pop_back();
            prev_.pop_back();
        }
    }

    // The first place where `data`, of at least one run, lies in `bytes`, which the index has caught up with.
    // Its last run is looked up rather than its first, as a pool holds many texts that begin alike, such as
    // the names of a window's controls, and fewer that end alike.
    [[nodiscard]] const char* find(std::string_view bytes, std::string_view data) const
    {
        const std::size_t lead = data.size() - run;
        const char* last_run = data.data() + lead;
        for (std::uint16_t place = first_[hash_of(last_run)]; place != none; place = next_[place]) {
            if (place < lead || !same_run(bytes.data() + place, last_run))
                continue;
            const char* candidate = bytes.data() + place - lead;
            if (std::memcmp(candidate, data.data(), lead) == 0)
                return candidate;
        }
        return nullptr;
    }

private:
    static constexpr int hash_bits = 12;
    static constexpr std::uint16_t none = 0xFFFF; // beyond any offset, which has 15 bits

    static std::uint32_t run_at(const char* start)
    {
        std::uint32_t bytes;
        std::memcpy(&bytes, start, sizeof bytes);
        return bytes;
    }
    static bool same_run(const char* a, const char* b) { return run_at(a) == run_at(b); }
    static std::size_t hash_of(const char* start) { return (run_at(start) * 2654435761U) >> (32 - hash_bits); }

    std::array<std::uint16_t, std::size_t{1} << hash_bits> first_;
    std::array<std::uint16_t, std::size_t{1} << hash_bits> last_;
    // For each place taken in, the next and the previous place in its chain.
    std::vector<std::uint16_t> next_;
    std::vector<std::uint16_t> prev_;
};

namespace {

// Below this length a plain search is cheaper than keeping the index.
constexpr std::size_t indexed_length = 1024;

} // namespace

ObConstPool::ObConstPool() = default;

ObConstPool::ObConstPool(std::string bytes)
    : bytes_(std::move(bytes))
{
}

ObConstPool::ObConstPool(const ObConstPool& other)
    : bytes_(other.bytes_)
{
}

ObConstPool& ObConstPool::operator=(const ObConstPool& other)
{
    if (this != &other) {
        bytes_ = other.bytes_;
        runs_.reset();
    }
    return *this;
}

ObConstPool::ObConstPool(ObConstPool&&) noexcept = default;
ObConstPool& ObConstPool::operator=(ObConstPool&&) noexcept = default;
ObConstPool::~ObConstPool() = default;

std::optional<ObConstOffset> ObConstPool::add(std::string_view data)
{
    if (bytes_.size() + data.size() > max_length)
        return std::nullopt;
    const auto offset = static_cast<ObConstOffset>(bytes_.size());
    bytes_.append(data);
    return offset;
}

std::optional<ObConstOffset> ObConstPool::intern(std::string_view data)
{
    const void* found = nullptr;
    // A pool read from a damaged file may be longer than its offsets can reach.
    const bool is_indexed =
        bytes_.size() >= indexed_length && bytes_.size() <= max_length && data.size() >= RunIndex::run;
    if (is_indexed) {
        if (!runs_)
            runs_ = std::make_unique<RunIndex>();
        runs_->catch_up(bytes_);
        found = runs_->find(bytes_, data);
    } else {
        found = memmem(bytes_.data(), bytes_.size(), data.data(), data.size());
    }
    if (found)
        return static_cast<ObConstOffset>(static_cast<const char*>(found) - bytes_.data());
    return add(data);
}

std::optional<ObConstOffset> ObConstPool::intern_text(std::string_view text)
{
    return intern(std::string(text) + '\0');
}

void ObConstPool::truncate(std::size_t length)
{
    if (length >= bytes_.size())
        return;
    if (runs_)
        runs_->trim(bytes_, length);
    bytes_.erase(length);
}

std::string_view ObConstPool::bytes_at(ObConstOffset offset) const
{
    const std::size_t start = offset & max_length;
    return start < bytes_.size() ? bytes().substr(start) : std::string_view();
}

std::string_view ObConstPool::text_at(ObConstOffset offset) const
{
    const std::string_view rest = bytes_at(offset);
    return rest.substr(0, rest.find('\0'));
}

} // namespace kv
