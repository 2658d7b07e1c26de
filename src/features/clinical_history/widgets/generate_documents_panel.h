#pragma once

#include "features/clinical_history/clinical_history_panels.h"

#include <QWidget>

class QStackedWidget;

namespace oravela {

class AppTabBar;

// The "Documentos" tab: one sub-tab per document kind, each hosting the documents panel of that kind
// (with the prescription or exam history under it) when the program provides one. Pages are built when
// first shown and then kept.
class GenerateDocumentsPanel : public QWidget
{
    Q_OBJECT

public:
    GenerateDocumentsPanel(
        MedicalRecordPanelContext record, DocumentPanelSlots documentSlots, QWidget* parent = nullptr);

    AppTabBar* tabs() const { return m_tabs; }
    int currentIndex() const;

private:
    void showPage(int index);
    QWidget* buildPage(int index);
    QWidget* buildUnavailablePage(const DocumentKindTab& tab);

    MedicalRecordPanelContext m_record;
    DocumentPanelSlots m_slots;
    AppTabBar* m_tabs;
    QStackedWidget* m_pages;
    QList<QWidget*> m_built;
};

} // namespace oravela
