#pragma once
// The contact pass as it was first written, kept as the reference that the
// real pass (platform/contact) is checked against: every object's world box
// composed in scene order each step, sorted on y, swept, pairs kept in an
// ordered set. It reports nothing to behaviours; it lists what it would report.
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/contact/contacts.h"

namespace quorest::test {

struct ContactReport {
    ContactKind kind;
    SceneObject* a;  // the lower creation id
    SceneObject* b;
    friend bool operator==(const ContactReport&, const ContactReport&) = default;
};
std::string describe(const ContactReport& r);

// A rider without a behaviour (the real pass never pairs two of them).
bool silentRider(const SceneObject& o);

class ReferenceContacts {
public:
    // Leaves out pairs of two silent riders (nothing else changes: those
    // pairs' reports go to no behaviour).
    bool leaveOutRiderPairs = false;
    // This step's reports: exits, then entries, then stays, each in id order.
    std::vector<ContactReport> step(const Scene& scene);
    // Forgets the object's pairs (the real pass reports their exits at once).
    void objectGone(const SceneObject& obj);

private:
    using Pair = std::pair<SceneObject*, SceneObject*>;
    struct ById {
        bool operator()(const Pair& a, const Pair& b) const;
    };
    std::set<Pair, ById> pairs_;
    std::vector<SceneObject*> order_;
    std::unordered_map<const SceneObject*, std::size_t> index_;
    const Scene* indexedFor_ = nullptr;
    unsigned indexedGeneration_ = 0;
};

// Runs the reference beside the real pass of one runtime and compares their
// reports at every step. Pairs of two silent riders are left out of the
// reference: the real pass does not keep them (no behaviour would hear them).
class ContactsChecker : public ContactWatcher {
public:
    ContactsChecker();
    void beforeStep(const Scene& scene) override;
    void reported(ContactKind kind, SceneObject& a, SceneObject& b) override;
    void gone(SceneObject& obj) override;
    // Compares the last step (call once after the run).
    void finish();

    long long steps = 0, reports = 0, mismatches = 0;
    std::string firstMismatch;

private:
    void compare();
    ReferenceContacts ref_;
    std::vector<ContactReport> expected_, actual_;
    bool open_ = false;
};

}  // namespace quorest::test
