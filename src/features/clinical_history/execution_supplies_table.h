#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QWidget>

namespace oravela {

// One line of the supplies table, already in words.
struct ConsumedSupplyLine
{
    QString product;
    QString quantity;
    QString lot;
    QString expiry;
    bool isComponent = false;
    bool operator==(const ConsumedSupplyLine&) const = default;
};

// The rows of the supplies an execution consumed: each supply, then its kit components under it.
QList<ConsumedSupplyLine> consumedSupplyLines(const QList<QJsonObject>& supplies);

// The supplies an execution consumed: PRODUTO, QTD, LOTE, VALIDADE, kit components indented under their
// kit. Lots and expiry dates are shown as recorded.
class ExecutionSuppliesTable : public QWidget
{
    Q_OBJECT

public:
    explicit ExecutionSuppliesTable(const QList<QJsonObject>& supplies, QWidget* parent = nullptr);

    const QList<ConsumedSupplyLine>& rows() const { return m_rows; }

private:
    QList<ConsumedSupplyLine> m_rows;
};

} // namespace oravela
