#pragma once

#include "fake_service.h"

namespace oravela::dev {

class DemoStore;

// The patients import: reads the uploaded sheet ("file": .csv, .txt or .xlsx), creates a patient per row
// with a name, skips CPFs the clinic already has, and lists the rows it rejected with the reason.
tests::FakeAnswer importPatientSheet(DemoStore& store, const tests::RecordedRequest& request);

} // namespace oravela::dev
