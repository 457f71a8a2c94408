-- A subscriber's picture (JPEG bytes), one per subscriber. Kept apart from the subscriber row so
-- that the lists and views over subscribers never read the pictures.
CREATE TABLE IF NOT EXISTS DEZU_YW_YHZP (
    YHGL_ID INTEGER NOT NULL PRIMARY KEY,
    YHZP BLOB
);
