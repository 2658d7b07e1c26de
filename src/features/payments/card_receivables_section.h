#pragma once

#include "core/json/json_read.h"

#include <QSet>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppChipSelect;
class CardReceivableCompactList;
class AppIconButton;
class DataTable;
class EmptyState;
class PageHeader;

// "A receber das maquininhas": the instalments card machines will pay into the clinic's account, with the
// day each is expected, gross, fee and net. Chosen ones are marked received on the day they landed, or
// recorded as anticipated with what actually landed (the difference is the anticipation's fee). Only the
// newest load is shown, and while an action runs no other can start.
class CardReceivablesSection : public QWidget
{
    Q_OBJECT

public:
    explicit CardReceivablesSection(QWidget* parent = nullptr);
    ~CardReceivablesSection() override;

    // Loads again (also the refresh button's action).
    void load();
    DataTable* table() const { return m_table; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void showHeaderBadges(qint64 pendingCents, int shown);
    QWidget* buildFilters();
    void chooseStatus(const QVariant& value);
    void showItems();
    void applyColumns();
    void toggle(const QJsonObject& receivable);
    void toggleAllShown();
    QStringList shownPendingIds() const;
    bool allShownPendingChosen() const;
    JsonList chosen() const;
    void keepChosenOf(const JsonList& items);
    void receive();
    void anticipate();
    void actionStored(const QJsonObject& reply);
    void dialogActionEnded(const std::optional<QJsonObject>& reply, bool answerLost);
    void dialogActionBroke(std::exception_ptr error);

    JsonList m_items;
    QSet<QString> m_chosen;
    QString m_status = QStringLiteral("pending");
    std::optional<QString> m_machineId;
    int m_generation = 0;
    bool m_loading = false;
    bool m_failedLoad = false;
    bool m_narrow = false;
    qint64 m_shownPendingCents = -1;
    int m_shownCount = -1;
    bool m_acting = false;

    PageHeader* m_header = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppChipSelect* m_machine = nullptr;
    QPushButton* m_receive = nullptr;
    QPushButton* m_anticipate = nullptr;
    QLabel* m_hint = nullptr;
    QStackedWidget* m_body = nullptr;
    EmptyState* m_failed = nullptr;
    EmptyState* m_nothingPending = nullptr;
    EmptyState* m_nothing = nullptr;
    DataTable* m_table = nullptr;
    CardReceivableCompactList* m_compact = nullptr;
};

} // namespace oravela
