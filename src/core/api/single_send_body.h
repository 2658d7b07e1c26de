#pragma once

#include <QByteArray>
#include <QIODevice>

namespace oravela {

// The body of a write, readable for one send only. Qt's HTTP layer sends a request again on its own when the
// connection drops before the answer, which for a write can do the work twice; it rewinds the body first,
// and this body refuses to rewind, so that attempt ends as a failure instead.
class SingleSendBody final : public QIODevice
{
public:
    explicit SingleSendBody(QByteArray bytes, QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

} // namespace oravela
