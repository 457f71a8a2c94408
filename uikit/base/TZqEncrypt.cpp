/*
 * Implements the reversible text cipher. Text becomes GB18030 bytes, runs through CAST-128 in
 * 8-bit CFB mode and comes out as Base64; the reverse path decodes the Base64, deciphers and
 * converts back from GB18030. Encrypt and Decrypt take their key string from the deployment
 * settings. DecryptStored tries each key string the settings list, in order, and accepts the first
 * result that the caller's test calls plausible.
 */
#include "TZqEncrypt.h"

#include "GcryptInit.h"
#include "TDeploySettings.h"
#include "TextCodec.h"

#include <gcrypt.h>

#include <array>

namespace {

using Block = std::array<unsigned char, 8>;

// CAST-128 keyed by the first 16 bytes of SHA-1(key string), one ECB block at a time.
class Cast128
{
public:
    // Each cfb8 call builds its own cipher object from the key string and closes its handle when
    // that call ends.
    explicit Cast128(const QString& keyString)
    {
        EnsureGcrypt();
        const QByteArray keyBytes = TextCodec::ToGb18030(keyString);
        unsigned char digest[20];
        // SHA-1 gives 20 bytes; only the first 16 become the CAST5 key.
        gcry_md_hash_buffer(GCRY_MD_SHA1, digest, keyBytes.constData(), static_cast<size_t>(keyBytes.size()));
        gcry_cipher_open(&m_handle, GCRY_CIPHER_CAST5, GCRY_CIPHER_MODE_ECB, 0);
        gcry_cipher_setkey(m_handle, digest, 16);
    }
    ~Cast128() { gcry_cipher_close(m_handle); }
    Cast128(const Cast128&) = delete;
    Cast128& operator=(const Cast128&) = delete;

    // Enciphers exactly one 8-byte block; ECB over a single block has no chaining, so one handle
    // serves every call.
    Block Encipher(const Block& in) const
    {
        Block out{};
        gcry_cipher_encrypt(m_handle, out.data(), out.size(), in.data(), in.size());
        return out;
    }

private:
    gcry_cipher_hd_t m_handle = nullptr;
};

// CFB with 8-bit feedback; the register always takes the cipher byte.
QByteArray cfb8(const QByteArray& input, const QString& keyString, bool decrypt)
{
    const Cast128 cipher(keyString);
    // The shift register starts as the enciphered zero block, so both directions begin from the
    // same state without a stored initialisation vector.
    Block reg = cipher.Encipher(Block{});
    QByteArray output(input.size(), '\0');
    for (qsizetype i = 0; i < input.size(); ++i) {
        // Each byte costs one block encryption, and only the first byte of the result is used as
        // keystream.
        const Block stream = cipher.Encipher(reg);
        const auto in = static_cast<unsigned char>(input.at(i));
        const auto out = static_cast<unsigned char>(in ^ stream[0]);
        output[i] = static_cast<char>(out);
        std::move(reg.begin() + 1, reg.end(), reg.begin());
        // Both directions feed back the cipher byte: on decryption that is the input byte, on
        // encryption the output byte, so the two sides keep identical registers.
        reg[7] = decrypt ? in : out;
    }
    return output;
}

int base64Value(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return u - 'A';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 26;
    if (u >= '0' && u <= '9')
        return u - '0' + 52;
    if (u == '+')
        return 62;
    if (u == '/')
        return 63;
    return 0; // characters outside the alphabet are not rejected
}

// Groups of four characters give three bytes, less one for each '=' in the group's last
// two positions; a trailing group of fewer than four characters is ignored.
QByteArray base64Decode(const QString& text)
{
    QByteArray out;
    // Example: 'QQ==' is one group; its two '=' lower the count from 3 to 1, so one byte is
    // appended.
    for (qsizetype at = 0; at + 4 <= text.size(); at += 4) {
        const quint32 bits = (base64Value(text.at(at)) << 18) | (base64Value(text.at(at + 1)) << 12) |
                             (base64Value(text.at(at + 2)) << 6) | base64Value(text.at(at + 3));
        int count = 3;
        if (text.at(at + 3) == u'=')
            --count;
        if (text.at(at + 2) == u'=')
            --count;
        // The 24 bits are split high byte first, and only the first count bytes are kept.
        const char bytes[3] = {char(bits >> 16), char(bits >> 8), char(bits)};
        out.append(bytes, count);
    }
    return out;
}

} // namespace

TZqEncrypt::TZqEncrypt(QObject* parent) : QObject(parent) {}

QString TZqEncrypt::Encrypt(const QString& s) const
{
    return EncryptWithKey(s, TDeploySettings::CipherKey());
}

QString TZqEncrypt::Decrypt(const QString& s) const
{
    return DecryptWithKey(s, TDeploySettings::CipherKey());
}

QString TZqEncrypt::EncryptWithKey(const QString& s, const QString& keyString)
{
    // Empty input returns at once, without building a cipher.
    if (s.isEmpty())
        return {};
    const QByteArray cipherBytes = cfb8(TextCodec::ToGb18030(s), keyString, false);
    return QString::fromLatin1(cipherBytes.toBase64());
}

QString TZqEncrypt::DecryptWithKey(const QString& s, const QString& keyString)
{
    // Text that decodes to no bytes, empty or shorter than four characters, gives an empty string.
    const QByteArray cipherBytes = base64Decode(s);
    if (cipherBytes.isEmpty())
        return {};
    return TextCodec::FromGb18030(cfb8(cipherBytes, keyString, true));
}

QString TZqEncrypt::DecryptStored(const QString& s, const std::function<bool(const QString&)>& plausible,
                                  bool* underOldKey)
{
    const QStringList keys = TDeploySettings::CipherKeysToTry();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString plain = DecryptWithKey(s, keys.at(i));
        // An empty plain text is never accepted, so a key that deciphers to nothing moves the
        // search on to the next key.
        if (!plain.isEmpty() && plausible(plain)) {
            // The first key in the list counts as current; success with any later key reports an
            // old key.
            if (underOldKey)
                *underOldKey = i > 0;
            return plain;
        }
    }
    // The flag is also cleared on failure, so the caller never reads a value left from earlier.
    if (underOldKey)
        *underOldKey = false;
    return QString();
}
