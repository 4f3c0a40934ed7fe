/*
 * Makes a new P-256 key and an X.509 certificate signed with that same key, both held in memory
 * and freed with the Certificate that owns them.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

namespace blorvy::test {

struct Certificate {
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key{nullptr, EVP_PKEY_free};
    std::unique_ptr<X509, void (*)(X509*)> certificate{nullptr, X509_free};
};

/// A certificate for "localhost" that vouches for itself, good from a minute ago for ten minutes.
inline Certificate selfSigned() {
    Certificate made;
    made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    made.certificate.reset(X509_new());
    X509_NAME* name = X509_get_subject_name(made.certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    // Issuer and subject are the same name, as a self-signed certificate needs.
    X509_set_issuer_name(made.certificate.get(), name);
    X509_gmtime_adj(X509_getm_notBefore(made.certificate.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(made.certificate.get()), 600);
    X509_set_pubkey(made.certificate.get(), made.key.get());
    // Signing comes last because the signature covers the name, the times and the public key set
    // above.
    X509_sign(made.certificate.get(), made.key.get(), EVP_sha256());
    return made;
}

} // namespace blorvy::test
