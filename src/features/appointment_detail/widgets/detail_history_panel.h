#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace oravela {

// The patient's appointments beside the detail: one card each, the shown one marked "Em exibição"; a
// card opens in place and "Ver no painel" asks to show that appointment instead.
class DetailHistoryPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit DetailHistoryPanel(JsonList members, QWidget* parent = nullptr);

    // Nothing while it loads.
    void setHistory(const std::optional<JsonList>& history, const QString& shownId);
    // A history that could not be read: the reason and "Tentar novamente", never an empty list.
    void setFailed(const QString& message);

signals:
    void openRequested(const QJsonObject& appointment);
    void retryRequested();

private:
    void rebuild();
    void toggle(const QString& id);
    QWidget* buildCard(const QJsonObject& appointment);
    void addExpanded(QVBoxLayout* column, const QJsonObject& appointment);

    JsonList m_members;
    std::optional<JsonList> m_history;
    std::optional<QString> m_failure;
    QString m_shownId;
    QString m_expandedId;
    QLabel* m_count = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
};

} // namespace oravela
