#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"

#include <QDate>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oravela {

class BirthdayTileDelegate;
class JsonRecordModel;

class AppChipSelect;
class AppTabChip;
class BusyButtonIcon;

// The clinic's patients whose birthday falls in a month (this one, the next two, or one picked from the
// list), today's first, with their contacts; a user with the export right saves the month as CSV. Choosing
// a patient closes the dialog and opens the patient's record.
class BirthdaysDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("birthdays");

    // `today` fixes the month of the first tab (tests); the local date when absent.
    explicit BirthdaysDialog(QWidget* context, std::optional<QDate> today = {});

    // Tab 0 to 2: this month and the next two; 3: `customMonth` (or the month last picked).
    void select(int tab, std::optional<int> customMonth = {});
    void load();
    void exportList();
    int month() const;
    int selectedTab() const { return m_tab; }
    const LoadState<JsonList>& state() const { return m_state; }

private:
    QWidget* buildHeader();
    QWidget* buildTabs();
    QWidget* buildBody();
    void redraw();
    void showTiles(const JsonList& patients);
    void choose(const QJsonObject& patient);
    bool canExport() const;
    int currentMonth() const;

    std::optional<QDate> m_today;
    int m_tab = 0;
    int m_customMonth;
    bool m_exporting = false;
    bool m_chosen = false;
    LoadState<JsonList> m_state;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_export = nullptr;
    BusyButtonIcon* m_exportBusy = nullptr;
    QList<AppTabChip*> m_tabs;
    AppChipSelect* m_monthList = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_empty = nullptr;
    JsonRecordModel* m_tiles = nullptr;
    BirthdayTileDelegate* m_tileDelegate = nullptr;
};

// Opens the dialog over `context` and waits until it closes.
QCoro::Task<> showBirthdaysDialog(QWidget* context);

} // namespace oravela
