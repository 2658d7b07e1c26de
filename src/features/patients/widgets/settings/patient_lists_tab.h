#pragma once

#include "features/patients/models/patient_option_lists.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oravela {

class BusyButtonIcon;

class AppSegmentedBar;

// The hub's "Listas": the insurers, origins and tags the patient form offers, reordered by dragging (or
// by Up and Down on the focused handle), added, renamed and removed here and saved together with "Salvar listas".
class PatientListsTab : public QWidget
{
    Q_OBJECT

public:
    using Kind = PatientOptionLists::Kind;

    explicit PatientListsTab(QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const PatientOptionLists& lists() const { return m_lists; }
    Kind kind() const { return m_kind; }
    void showKind(Kind kind);
    // A drop of the entry at `from` onto the place of `to`.
    void moveEntry(qsizetype from, qsizetype to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void redraw();
    QWidget* buildRow(qsizetype index);
    void edit(std::optional<qsizetype> index);
    void remove(qsizetype index);
    void moveByKeyboard(qsizetype from, qsizetype to);
    void save();
    qsizetype dropIndexAt(int y) const;

    PatientOptionLists m_lists;
    Kind m_kind = Kind::insurance;
    bool m_loading = true;
    bool m_saving = false;
    // Nothing may be saved until the lists were read once: an empty screen would overwrite the clinic's lists.
    bool m_loaded = false;
    AppSegmentedBar* m_bar = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_save = nullptr;
    BusyButtonIcon* m_saveBusy = nullptr;
    QWidget* m_spinner = nullptr;
    QPoint m_pressAt;
    qsizetype m_pressIndex = -1;
};

} // namespace oravela
