#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

typedef struct evp_pkey_st EVP_PKEY;

namespace velmora {

// The public signing keys of one identity-provider key set, each turned into
// an OpenSSL key. Only RSA (2048 bits or more) and EC P-256/P-384/P-521 keys
// meant for signatures are kept; private members, symmetric and unknown keys
// are skipped.
class JsonWebKeySet {
public:
    struct Key {
        QString kid; // empty when the set names none
        QString kty; // "RSA" or "EC"
        QString alg; // empty when the key does not pin one
        QString curve; // "P-256", "P-384", "P-521" for EC keys
        std::shared_ptr<EVP_PKEY> key;
    };

    // None when the body is not a JSON object with a "keys" array.
    static std::optional<JsonWebKeySet> parse(const QByteArray& body);

    const QList<Key>& keys() const { return _keys; }
    bool isEmpty() const { return _keys.isEmpty(); }

    // The keys that may verify a signature made with `alg` under `kid`.
    QList<Key> candidates(const QString& alg, const std::optional<QString>& kid) const;

private:
    QList<Key> _keys;
};

} // namespace velmora
