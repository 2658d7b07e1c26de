#pragma once

#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/medical_records/medical_record_slots.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QScrollArea;
class QSplitter;
class QStackedWidget;

namespace oravela {

class AppTabBar;

// The "Histórico" tab: the history beside the new-note card for those who may write notes (under 900 px
// the two as the tabs "Nova anotação" and "Registros"), and the history as a spreadsheet.
class HistoryWithNotes : public QWidget
{
    Q_OBJECT

public:
    // The history is made by `makeHistory` in the split that shows it.
    HistoryWithNotes(MedicalRecordPanelContext record, const std::function<QWidget*(QWidget*)>& makeHistory,
        QWidget* parent = nullptr);

    bool isNarrow() const { return m_narrow; }
    // Whether the split took its opening shares; from then on only the user's drag moves it.
    bool hasSharedSplit() const { return m_splitShared; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildNarrowPages();
    void applyWidth(int width);
    void shareSplitOnce();
    void keepHistoryShare();
    void refreshTabLabels();
    QCoro::Task<> openSheet();
    QCoro::Task<> runSheetAction(EvolutionSheetAction chosen);

    MedicalRecordPanelContext m_record;
    QSplitter* m_split;
    QWidget* m_history;
    QWidget* m_side = nullptr;
    QWidget* m_narrowPages = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_pages = nullptr;
    QScrollArea* m_sideScroll = nullptr;
    QWidget* m_historyPage = nullptr;
    bool m_narrow = false;
    bool m_widthQueued = false;
    bool m_splitShared = false;
};

} // namespace oravela
