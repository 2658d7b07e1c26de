#pragma once

#include <QJsonObject>
#include <QWidget>

#include <optional>

namespace oravela {

class PublicPageFrame;

// The page on which anyone holding a signed document checks it by its code: valid or not, and who
// signed it, for whom and when.
class PublicVerifyScreen : public QWidget
{
    Q_OBJECT

public:
    PublicVerifyScreen(QString code, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }

Q_SIGNALS:
    void navigationRequested(const QString& location);

private:
    void load();
    void render();
    QWidget* buildResult();

    QString m_code;
    std::optional<QJsonObject> m_record;
    bool m_loading = true;
    QString m_error;
    PublicPageFrame* m_frame;
};

} // namespace oravela
