#pragma once

#include <QCborValue>
#include <QHash>
#include <QObject>
#include <QString>

namespace velmora::testing {

// In-memory answer to the preferences channel, installed for the fixture's
// lifetime. Reads and writes can be made to fail.
class FakePreferences : public QObject {
public:
    FakePreferences();
    ~FakePreferences() override;

    QHash<QString, QCborValue> values;
    bool failReads = false;
    bool failWrites = false;
    int writeCount = 0;
    int readCount = 0;
};

} // namespace velmora::testing
