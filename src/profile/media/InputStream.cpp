#include "profile/media/InputStream.h"

#include <algorithm>
#include <cstring>

namespace media {

int ByteArrayInputStream::read(uint8_t* buf, int len) {
    std::lock_guard lock(mutex_);
    if (len <= 0) return 0;
    if (pos_ >= bytes_.size()) return -1;
    size_t n = std::min(size_t(len), bytes_.size() - pos_);
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return int(n);
}

int ByteArrayInputStream::available() {
    std::lock_guard lock(mutex_);
    return int(std::min<size_t>(bytes_.size() - pos_, INT32_MAX));
}

// A memory stream can always return to its mark, so the limit is not kept.
void ByteArrayInputStream::mark(int) {
    std::lock_guard lock(mutex_);
    mark_ = pos_;
}

void ByteArrayInputStream::reset() {
    std::lock_guard lock(mutex_);
    pos_ = mark_;
}

}  // namespace media
