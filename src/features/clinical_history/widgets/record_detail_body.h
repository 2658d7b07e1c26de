#pragma once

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
};

} // namespace oravela
