#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;

namespace oravela {

// The certificate choice of a signature: "Certificado integrado ao sistema", BirdID (only while available)
// and VIDaaS. The cards keep no choice of their own: the caller passes the selected kind again.
class CertificateCards : public QWidget
{
    Q_OBJECT

public:
    CertificateCards(QString selected, bool birdIdAvailable, std::function<void(QString)> chosen, QWidget* parent);

    void setSelected(const QString& kind);
    QStringList kinds() const;
    const QString& selected() const { return m_selected; }
    // Three cards on a row of at least 420 px: the first over the other two; otherwise one under another.
    bool twoColumns() const { return m_twoColumns; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QString m_selected;
    std::function<void(QString)> m_chosen;
    QList<QWidget*> m_cards;
    QGridLayout* m_grid = nullptr;
    bool m_twoColumns = false;
    bool m_arranged = false;
};

} // namespace oravela
