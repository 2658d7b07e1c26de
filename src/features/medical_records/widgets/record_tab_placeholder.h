#pragma once

#include <QWidget>

namespace oravela {

// The page of a record tab whose panel this version does not have yet: says so, and the other tabs stay a
// click away.
class RecordTabPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit RecordTabPlaceholder(const QString& label, QWidget* parent = nullptr);
};

} // namespace oravela
