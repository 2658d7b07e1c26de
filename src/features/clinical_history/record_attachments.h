#pragma once

// Attaching files to a record entry, for the other writers of entries (the note composer): asking what is
// attached (plain files, or exam results with their exam tags) and uploading them one by one once the
// entry exists, an exam whose tag was refused counted "anexado, sem tag".
#include "features/clinical_history/services/record_attachment_upload.h"
#include "features/clinical_history/widgets/record_attachment_picker.h"
