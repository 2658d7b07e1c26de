#pragma once

#include "features/clinical_history/models/record_sections.h"

#include <QJsonObject>
#include <QWidget>

namespace oravela {

// The read-only content of one entry: its structured sections when it has them, else its rich body. Text
// from the service reaches the screen only through the sanitised rich preview or as plain text.
class RecordDetailBody : public QWidget
{
    Q_OBJECT

public:
    explicit RecordDetailBody(const QJsonObject& entry, QWidget* parent = nullptr);

private:
    // One boxed section: its icon and title over its text.
    QWidget* buildSection(const RecordSection& section);
};

} // namespace oravela
