#pragma once

#include "features/medical_records/medical_record_slots.h"

#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

namespace oravela {

class RecordSideHandle;

// The side panels of the record page and the rail of their handles on its right edge. Opening a panel
// collapses the main sidebar and closing the last one expands it again, unless it was collapsed before. The
// open panel stands over the page's right edge; the page keeps its controls out from under it
// (`reservedWidth`).
class RecordSidePanels : public QObject
{
    Q_OBJECT

public:
    // `page` is where the rail and the open panel are drawn, over its content.
    RecordSidePanels(QWidget* page, std::map<MedicalRecordSidePanel, MedicalRecordPanelBuilder> builders);
    ~RecordSidePanels() override;

    // Which handles are offered; a panel no longer offered closes.
    void setOffered(bool diary, bool staffNotes, const MedicalRecordPanelContext& record);
    bool isOffered(MedicalRecordSidePanel panel) const;
    bool hasRail() const;
    std::optional<MedicalRecordSidePanel> current() const { return m_current; }
    void toggle(MedicalRecordSidePanel panel);
    // Lays the rail and the open panel out along the page's right edge.
    void place();
    // How much of the page's right side the rail and the open panel take.
    int reservedWidth() const;

Q_SIGNALS:
    // A panel opened or closed, or a handle came or went: the page lays itself out again.
    void reservedWidthChanged();

private:
    int panelWidth() const;
    RecordSideHandle* handleOf(MedicalRecordSidePanel panel) const;
    void open(MedicalRecordSidePanel panel);
    void close();

    QWidget* m_page;
    std::map<MedicalRecordSidePanel, MedicalRecordPanelBuilder> m_builders;
    MedicalRecordPanelContext m_record;
    QWidget* m_rail = nullptr;
    RecordSideHandle* m_diary = nullptr;
    RecordSideHandle* m_notes = nullptr;
    QPointer<QWidget> m_panel;
    std::optional<MedicalRecordSidePanel> m_current;
    bool m_sidebarWasCollapsed = false;
};

} // namespace oravela
