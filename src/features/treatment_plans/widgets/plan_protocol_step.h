#pragma once

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

class PlanEditor;
class PlanProcedureCompositions;
class PlanProtocolAddDialog;
struct PlanProtocolEntry;

// The third step: the plan's script week by week (month blocks of four weeks, weeks, or one row for days),
// the lines placed in each week with notes and their own materials, copies of weeks and months, the
// recurrence offer after each placement, the spacing warnings and, for a saved plan, its PDF.
class PlanProtocolStep : public QWidget
{
    Q_OBJECT

public:
    PlanProtocolStep(PlanEditor& editor, PlanProcedureCompositions& compositions, QWidget* parent = nullptr);

    void redraw();
    // The add dialog for that week (tests call it as the week's add button does).
    void addEntry(int month, int week);
    void duplicateWeek(int month, int week);
    void duplicateMonth(int month);

private:
    QWidget* buildHint(const QString& icon, const QString& text);
    QWidget* buildBadges();
    QWidget* buildWarnings(const QStringList& warnings);
    QWidget* buildGrid();
    QWidget* buildMonthBlock(int month);
    QWidget* buildWeekRow(int month, int week, const QString& label);
    QWidget* buildEntryTile(int index);
    QWidget* buildDownloadSection();
    QCoro::Task<> placeEntry(QPointer<PlanProtocolAddDialog> dialog, int localId, int month, int week);
    QCoro::Task<> afterPlacement(int localId, int month, int week);
    void editNote(int index);
    void editEntryComposition(int index);
    void copyInto(const QList<PlanProtocolEntry>& sources, const QList<std::pair<int, int>>& targets, int targetCount,
        const QString& sourceLabel);

    PlanEditor& m_editor;
    PlanProcedureCompositions& m_compositions;
    QVBoxLayout* m_layout;
    QPointer<QWidget> m_content;
};

} // namespace oravela
