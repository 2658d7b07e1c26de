#pragma once

#include <QFrame>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class PrescriptionMedicationsController;

// A preview of the prescription above the form: the written lines numbered in order, the one being
// edited tinted; a click on an entry edits that line. Any field of any line redraws it.
class MedicationSheet : public QFrame
{
    Q_OBJECT

public:
    explicit MedicationSheet(PrescriptionMedicationsController* controller, QWidget* parent = nullptr);

    QScrollArea* list() const { return m_scroll; }
    // The number of entries shown.
    int entryCount() const { return m_entryCount; }

    // Redraws once the current burst of changes is over.
    void scheduleRefresh();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void listenToLines();
    QWidget* entry(int number, int index);
    void keepLastVisible(const QList<int>& writtenIndices);

    PrescriptionMedicationsController* m_controller;
    QStackedWidget* m_pages;
    QLabel* m_empty;
    QScrollArea* m_scroll;
    QWidget* m_entries = nullptr;
    int m_entryCount = 0;
    int m_lastWrittenCount = 0;
    bool m_refreshPending = false;
};

// The dashed line between two entries: 4 px dashes spread over the width, between 1 and 400 of them.
class MedicationDashedRule : public QWidget
{
    Q_OBJECT

public:
    explicit MedicationDashedRule(QWidget* parent = nullptr);

    static int dashCount(int width);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
