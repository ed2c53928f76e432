/*
 * Lowers two capabilities of the calling thread through raw system calls and later restores them.
 * The constructor saves the three sets first; the destructor writes them back only if the
 * constructor lowered something.
 */
#include "tests/support/permissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorest::test {

namespace {

bool capabilities(__user_cap_data_struct (&d)[2], bool set) {
    // Version 3 uses two 32-bit words per set, hence d[2]; pid 0 means the calling thread.
    __user_cap_header_struct h{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &h, d) == 0;
}

constexpr unsigned kReadAnything = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

PermissionsHold::PermissionsHold() {
    __user_cap_data_struct d[2]{};
    if (!capabilities(d, false)) return;
    for (int i = 0; i < 2; ++i) {
        saved_[3 * i] = d[i].effective;
        saved_[3 * i + 1] = d[i].permitted;
        saved_[3 * i + 2] = d[i].inheritable;
    }
    if ((d[0].effective & kReadAnything) == 0) {
        ok_ = true;  // nothing to lower: permissions already hold
        return;
    }
    // Only the effective set loses the bits: they stay permitted, without which the destructor
    // could not raise them again.
    d[0].effective &= ~kReadAnything;
    lowered_ = ok_ = capabilities(d, true);
}

PermissionsHold::~PermissionsHold() {
    if (!lowered_) return;
    __user_cap_data_struct d[2]{};
    for (int i = 0; i < 2; ++i) d[i] = {saved_[3 * i], saved_[3 * i + 1], saved_[3 * i + 2]};
    capabilities(d, true);
}

}  // namespace quorest::test
