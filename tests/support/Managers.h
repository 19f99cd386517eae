#pragma once
// The process-wide game managers outlive scenes by design; tests that build them (directly or
// through a bootstrap) remove them again so each case starts as a fresh process would.

namespace test {

// Deletes every manager the bootstrap creates and clears its static Instance.
void DestroyManagers();

}  // namespace test
