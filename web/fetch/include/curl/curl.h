/* The part of libcurl's easy interface the game uses (its connectivity check and its services client),
 * for the browser build, where there is no libcurl: a transfer is one synchronous browser fetch made on the
 * calling worker thread (web/fetch/CurlOverFetch.c). The page reaches its own origin freely, other origins
 * only when they allow it (CORS; under the page's cross-origin isolation also CORP). Certificates are the
 * browser's: CURLOPT_CAINFO is ignored. Redirects are always followed, by the browser. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PurrfallFetchTransfer CURL;
typedef int64_t curl_off_t;

struct curl_slist {
    char* data;
    struct curl_slist* next;
};

typedef enum {
    CURLE_OK = 0,
    CURLE_UNSUPPORTED_PROTOCOL = 1,
    CURLE_FAILED_INIT = 2,
    CURLE_COULDNT_CONNECT = 7,
    CURLE_WRITE_ERROR = 23,
    CURLE_OUT_OF_MEMORY = 27,
    CURLE_OPERATION_TIMEDOUT = 28,
    CURLE_UNKNOWN_OPTION = 48
} CURLcode;

typedef enum {
    CURLOPT_WRITEDATA = 10001,
    CURLOPT_URL = 10002,
    CURLOPT_POSTFIELDS = 10015,
    CURLOPT_HTTPHEADER = 10023,
    CURLOPT_CUSTOMREQUEST = 10036,
    CURLOPT_CAINFO = 10065,
    CURLOPT_PROTOCOLS_STR = 10318,
    CURLOPT_WRITEFUNCTION = 20011,
    CURLOPT_FOLLOWLOCATION = 52,
    CURLOPT_MAXREDIRS = 68,
    CURLOPT_HTTPGET = 80,
    CURLOPT_NOSIGNAL = 99,
    CURLOPT_TIMEOUT_MS = 155,
    CURLOPT_CONNECTTIMEOUT_MS = 156,
    CURLOPT_POSTFIELDSIZE_LARGE = 30120
} CURLoption;

typedef enum { CURLINFO_RESPONSE_CODE = 0x200002 } CURLINFO;

#define CURL_GLOBAL_DEFAULT 3L

typedef size_t (*curl_write_callback)(char* data, size_t size, size_t count, void* target);

CURLcode curl_global_init(long flags);
CURL* curl_easy_init(void);
void curl_easy_cleanup(CURL* curl);
void curl_easy_reset(CURL* curl);
CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...);
CURLcode curl_easy_perform(CURL* curl);
CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...);
char* curl_easy_escape(CURL* curl, const char* text, int length);
void curl_free(void* pointer);
struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text);
void curl_slist_free_all(struct curl_slist* list);

#ifdef __cplusplus
}
#endif
