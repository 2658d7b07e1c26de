#pragma once

#include "core/utils/app_select_option.h"
#include "features/patients/models/patients_page_state.h"
#include "features/patients/screens/patients_page_actions.h"

#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

class QLabel;
class QListView;
class QPushButton;

namespace oravela {

class AppChipSelect;
class AppIconButton;
class DataTable;
class FilterBar;
class PageScaffold;
class PatientsPageActions;
class PatientTileDelegate;

// The clinic's patient register: one service page of 20 patients at a time, searched, filtered and
// sorted by the service, with the count of matches and a page footer. Renders its PatientsPageState;
// what is done with the rows goes through PatientsPageActions.
class PatientsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit PatientsScreen(const PatientsRouteValues& route, QWidget* parent = nullptr);
    ~PatientsScreen() override;

    PatientsPageState& pageState() const { return *m_state; }

Q_SIGNALS:
    void navigationRequested(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildToolbar();
    void addChip(const QString& name, const QString& label, QList<AppSelectOption> options,
        PatientsPageState::FilterField field);
    QWidget* buildBody();
    void connectTable();
    QWidget* buildFooter(QWidget* parent);
    void buildSelectionBar();
    void updateSelectionBar();
    void redraw();
    void rebuildHeaderActions();
    void rebuildEmptyState();
    QWidget* buildFirstPatientButtons(bool create);
    void refreshChips();
    void applyColumnsForWidth();
    bool isCompact() const;
    void openCellEditor(const QJsonObject& patient, const QString& field, const QPoint& at);
    // `leading`: entries listed before the row's own, as the narrow tile's parts for the keyboard.
    void openRowMenu(const QJsonObject& patient, std::optional<QPoint> at = std::nullopt,
        const QList<PatientRowMenuEntry>& leading = {});
    QList<PatientRowMenuEntry> tileParts(const QJsonObject& patient, const QRect& tile);
    QWidget* buildTiles(QWidget* parent);
    void applyTileOptions();

    PatientsPageState* m_state;
    PatientsPageActions* m_actions;
    PageScaffold* m_scaffold = nullptr;
    FilterBar* m_filterBar = nullptr;
    DataTable* m_table = nullptr;
    QListView* m_tiles = nullptr;
    PatientTileDelegate* m_tileDelegate = nullptr;
    QWidget* m_selectionBar = nullptr;
    QLabel* m_selectionLabel = nullptr;
    QPushButton* m_bulkStatusButton = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppIconButton* m_settings = nullptr;
    QHash<QString, AppChipSelect*> m_chips;
    std::optional<bool> m_shownCompact;
    std::optional<bool> m_shownWhatsapp;
    // What the header and the empty state were last built for: rebuilt only when it changes.
    QString m_shownHeaderKey;
    QString m_shownEmptyKey;
};

} // namespace oravela
