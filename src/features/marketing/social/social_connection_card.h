#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

class QPushButton;

namespace oravela {

// The scheduler's connection above the posts: hidden until its configuration is read; "not available",
// "Conectar com Postiz" (off with "Conectando…" while a connection runs) or the connected channels with
// "Desconectar".
class SocialConnectionCard : public QWidget
{
    Q_OBJECT

public:
    explicit SocialConnectionCard(QWidget* parent = nullptr);

    void setConfig(const std::optional<QJsonObject>& config, bool connecting);

Q_SIGNALS:
    void connectRequested();
    void disconnectRequested();

private:
    void fill(const std::optional<QJsonObject>& config, bool connecting);
    void clear();
    void addTitle(QStringView icon, const QColor& color, const QString& title, const QString& line);
    void addChannels(const std::optional<QJsonObject>& config);
    QPushButton* addButton(QPushButton* button);
};

} // namespace oravela
