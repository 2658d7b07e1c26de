#pragma once

#include <QString>
#include <QWidget>

namespace oravela {

// A record's code in a small monospace box (dense: smaller); the code ends in an ellipsis when cut.
class AppEntityCodeBadge : public QWidget
{
    Q_OBJECT

public:
    AppEntityCodeBadge(QString code, bool dense = false, QWidget* parent = nullptr);

    const QString& code() const { return m_code; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont codeFont() const;
    QMargins padding() const;

    QString m_code;
    bool m_dense;
};

} // namespace oravela
