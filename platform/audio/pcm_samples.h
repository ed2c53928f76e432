#pragma once
// The 16-bit samples of a clip read from a file: a read-only view of the
// file mapped into memory (pages are read from disk as they are played, and
// nothing is copied), or samples held in memory where mapping is not possible.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/mapped_file.h"

namespace quorest {

class PcmSamples {
public:
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const std::int16_t* data() const { return data_; }
    std::int16_t operator[](std::size_t i) const { return data_[i]; }

    void clear() {
        owner_.reset();
        mapping_ = nullptr;
        data_ = nullptr;
        size_ = 0;
    }
    // Samples owned by this clip.
    void assign(std::vector<std::int16_t> samples) {
        auto held = std::make_shared<std::vector<std::int16_t>>(std::move(samples));
        data_ = held->data();
        size_ = held->size();
        owner_ = std::move(held);
        mapping_ = nullptr;
    }
    // Samples held in memory by `owner` (freed when the last view goes).
    void hold(std::shared_ptr<const void> owner, const std::int16_t* data, std::size_t count) {
        owner_ = std::move(owner);
        mapping_ = nullptr;
        data_ = data;
        size_ = count;
    }
    // Samples inside a file mapping, kept alive as long as this view.
    void view(std::shared_ptr<const MappedFile> mapping, const std::int16_t* data, std::size_t count) {
        mapping_ = mapping.get();
        owner_ = std::move(mapping);
        data_ = data;
        size_ = count;
    }
    // Samples [first, first + count) will not be needed soon: a mapping may
    // give their memory back (they read the same when needed again).
    void release(std::size_t first, std::size_t count) const {
        if (!mapping_ || first >= size_) return;
        count = count < size_ - first ? count : size_ - first;
        mapping_->release(reinterpret_cast<const unsigned char*>(data_ + first), count * sizeof(std::int16_t));
    }
    bool mapped() const { return mapping_ != nullptr; }

private:
    std::shared_ptr<const void> owner_;
    const MappedFile* mapping_ = nullptr;  // owned by owner_ when set
    const std::int16_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace quorest
