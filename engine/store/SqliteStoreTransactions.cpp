// The progress store's groups and batches: which SQLite transaction or
// savepoint each one is, and when it commits.
#include <sqlite3.h>

#include <csignal>

#include "engine/store/SqliteStore.h"

namespace engine {

namespace {
constexpr const char* kSavepoint = "SAVEPOINT grp";
constexpr const char* kReleaseSavepoint = "RELEASE grp";
constexpr const char* kRollbackToSavepoint = "ROLLBACK TO grp";
}  // namespace

void SqliteStore::OpenBatchTransaction() {
    if (open_ || batchDepth_ == 0 || !db_) return;
    // On failure the writes go on one transaction each, as outside a batch.
    if (Exec("BEGIN IMMEDIATE"))
        open_ = true;
    else
        ReportError("begin batch");
}

bool SqliteStore::CommitTransaction(const char* what) {
    open_ = false;
    // A failed write may have made SQLite roll the transaction back already;
    // the problem it reported stays the one to tell.
    if (sqlite3_get_autocommit(db_)) return false;
    if (Exec("COMMIT")) {
        Committed();
        return true;
    }
    ReportError(what);
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    return false;
}

void SqliteStore::Committed() {
    ++transactions_;
    if (crashAfterCommits_ > 0 && --crashAfterCommits_ == 0) std::raise(SIGKILL);
}

void SqliteStore::CommitIfBatchEnded() {
    if (batchDepth_ == 0 && open_) CommitTransaction("commit group");
}

void SqliteStore::BeginGroup() {
    if (fallback_) return fallback_->BeginGroup();
    if (groupDepth_++ > 0) return;
    OpenBatchTransaction();
    if (open_) {
        groupIsSavepoint_ = Exec(kSavepoint);
        if (!groupIsSavepoint_) ReportError("begin group");
    } else if (Exec("BEGIN IMMEDIATE")) {
        open_ = true;
    } else {
        ReportError("begin group");
    }
}

void SqliteStore::CommitGroup() {
    if (fallback_) return fallback_->CommitGroup();
    if (groupDepth_ == 0 || --groupDepth_ > 0) return;
    if (groupIsSavepoint_) {
        groupIsSavepoint_ = false;
        if (!Exec(kReleaseSavepoint)) ReportError("commit group");
        CommitIfBatchEnded();
    } else if (open_) {
        CommitTransaction("commit group");
    }
}

void SqliteStore::RollbackGroup() {
    if (fallback_) return fallback_->RollbackGroup();
    if (groupDepth_ == 0) return;
    groupDepth_ = 0;
    if (groupIsSavepoint_) {
        // Only the group's writes go; the batch's others stay.
        groupIsSavepoint_ = false;
        if (!Exec(kRollbackToSavepoint) || !Exec(kReleaseSavepoint)) ReportError("roll back group");
        CommitIfBatchEnded();
    } else if (open_) {
        open_ = false;
        if (!Exec("ROLLBACK")) ReportError("roll back group");
    }
}

void SqliteStore::BeginBatch() {
    if (fallback_) return fallback_->BeginBatch();
    ++batchDepth_;
}

bool SqliteStore::EndBatch() {
    if (fallback_) return fallback_->EndBatch();
    if (batchDepth_ == 0 || --batchDepth_ > 0) return true;
    // A group still open commits the batch's transaction when it ends.
    if (!open_ || groupDepth_ > 0) return true;
    return CommitTransaction("commit batch");
}

}  // namespace engine
