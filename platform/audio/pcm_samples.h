#pragma once
// The 16-bit samples of a clip read from a file: a read-only view of the
// file mapped into memory (pages are read from disk as they are played, and
// nothing is copied), or samples held in memory where mapping is not possible.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorest {

class PcmSamples {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const std::int16_t* data() const { return data_; }
    std::int16_t operator[](std::size_t i) const { return data_[i]; }

    void clear() {
        owner_.reset();
        data_ = nullptr;
        size_ = 0;
    }
    // Samples owned by this clip.
    void assign(std::vector<std::int16_t> samples) {
        auto held = std::make_shared<std::vector<std::int16_t>>(std::move(samples));
        data_ = held->data();
        size_ = held->size();
        owner_ = std::move(held);
    }
    // Samples inside a region `owner` keeps alive (a file mapping).
    void view(std::shared_ptr<const void> owner, const std::int16_t* data, std::size_t count) {
        owner_ = std::move(owner);
        data_ = data;
        size_ = count;
    }

private:
    std::shared_ptr<const void> owner_;
    const std::int16_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace quorest
