/*
 * Builds the one journal and passes it to each client and the ad network; the member order in the
 * class builds it before them and destroys it after them.
 */
#include "engine/services/Services.h"

#include "engine/services/MemoryShell.h"

namespace engine {

Services::Services(std::string journalPath, AdNetworkConfig ads, std::unique_ptr<SystemShell> shell)
    : journal_(std::move(journalPath)),
      firebase_("Firebase", journal_),
      kochava_("Kochava", journal_),
      singular_("Singular", journal_),
      tenjin_("Tenjin", journal_),
      adjust_("Adjust", journal_),
      ads_(journal_, std::move(ads)),
      shell_(shell ? std::move(shell) : std::make_unique<MemoryShell>()) {}

}  // namespace engine
