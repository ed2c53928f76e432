#pragma once
// Makes file permissions hold for this thread even when the tests run as root
// (as CI does): while an instance lives, the thread's capabilities to read and
// open anything are lowered, so a file with no read permission cannot be
// opened. They come back when it ends. Linux capabilities are per thread, and
// the headless game runs on the test's thread.
namespace quorest::test {

class PermissionsHold {
public:
    PermissionsHold();
    ~PermissionsHold();
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

    // False when the capabilities could not be read or lowered.
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    bool lowered_ = false;
    unsigned saved_[6] = {};  // effective, permitted, inheritable of the two capability words
};

}  // namespace quorest::test
