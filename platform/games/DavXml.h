#pragma once
// Reading a WebDAV server's PROPFIND answer (a DAV: multistatus) with a real XML parser (expat):
// whatever prefix the server gives the DAV: namespace, with the document's size, nesting and
// text bounded, and no document type, so no entity is ever declared, expanded or fetched.
#include <cstddef>
#include <string>

namespace platform {

struct DavProperties {
    bool ok = false;             // the answer was read; else `error` says why
    bool collection = false;     // DAV:resourcetype holds DAV:collection
    std::string etag;            // DAV:getetag's text with the white space around it removed; "" when none
    std::string error;
};

// Limits of one answer; the network layer already bounds the bytes that arrive.
struct DavXmlLimits {
    size_t maxBytes = 1u << 20;
    int maxDepth = 64;
    size_t maxETagBytes = 1024;
};

// The properties of the first response of the answer (PROPFIND with Depth: 0 has only one).
DavProperties ReadPropfindAnswer(const std::string& xml, const DavXmlLimits& limits = {});

// An ETag the game can send back in If-Match: printable ASCII only. A CR or LF in it would let the
// server (or whoever answers for it) add headers to our next request.
bool IsSendableETag(const std::string& etag);

}  // namespace platform
