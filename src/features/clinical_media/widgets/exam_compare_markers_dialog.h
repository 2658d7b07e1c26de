#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QSet>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QPushButton;

namespace oravela {

// The markers the AI comparison offers, all checked at first.
class ExamCompareMarkersDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("exam_compare_markers");

    ExamCompareMarkersDialog(QWidget* context, JsonList markers);

    const QSet<QString>& checked() const { return m_checked; }
    QPushButton* generateButton() const { return m_generate; }

private:
    void toggleAll();
    void refresh();
    QStringList checkedInOrder() const;

    JsonList m_markers;
    QSet<QString> m_checked;
    QCheckBox* m_all = nullptr;
    QList<QCheckBox*> m_boxes;
    QPushButton* m_generate = nullptr;
};

// The keys of the markers that go into the report, in the given order; nothing when dismissed.
QCoro::Task<std::optional<QStringList>> showExamCompareMarkersDialog(QWidget* context, JsonList markers);

} // namespace oravela
