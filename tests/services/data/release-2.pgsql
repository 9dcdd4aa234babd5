--
-- PostgreSQL database dump
--

\restrict RjeAPsOZ7PPBtBJRXzWnfrXctDdymBKFjZf8wnmOsOjh0yMWIKqoyqzv6IZICCn

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: crash_reports; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.crash_reports (
    player text NOT NULL,
    day text NOT NULL,
    received_ms bigint NOT NULL,
    fatal integer NOT NULL,
    message text NOT NULL,
    stack text NOT NULL,
    custom_keys text NOT NULL
);


--
-- Name: events; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.events (
    player text NOT NULL,
    name text NOT NULL,
    day text NOT NULL,
    value bigint NOT NULL,
    event_ms bigint NOT NULL,
    received_ms bigint NOT NULL
);


--
-- Name: players; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.players (
    id text NOT NULL,
    token_hash bytea NOT NULL,
    display_name text NOT NULL,
    created_ms bigint NOT NULL
);


--
-- Name: rate_buckets; Type: TABLE; Schema: public; Owner: -
--

CREATE UNLOGGED TABLE public.rate_buckets (
    key text NOT NULL,
    tokens double precision NOT NULL,
    at_ms bigint NOT NULL
);


--
-- Name: replays; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.replays (
    id bigint NOT NULL,
    board text NOT NULL,
    player text NOT NULL,
    score bigint NOT NULL,
    end_cause integer NOT NULL,
    game_version text NOT NULL,
    state text NOT NULL,
    data bytea NOT NULL,
    submitted_ms bigint NOT NULL,
    claimed_by text DEFAULT ''::text NOT NULL,
    claimed_until_ms bigint DEFAULT 0 NOT NULL,
    attempts integer DEFAULT 0 NOT NULL,
    finished_ms bigint DEFAULT 0 NOT NULL,
    verdict text DEFAULT ''::text NOT NULL
);


--
-- Name: replays_id_seq; Type: SEQUENCE; Schema: public; Owner: -
--

ALTER TABLE public.replays ALTER COLUMN id ADD GENERATED ALWAYS AS IDENTITY (
    SEQUENCE NAME public.replays_id_seq
    START WITH 1
    INCREMENT BY 1
    NO MINVALUE
    NO MAXVALUE
    CACHE 1
);


--
-- Name: schema_version; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.schema_version (
    version integer NOT NULL,
    description text NOT NULL,
    applied_ms bigint NOT NULL
);


--
-- Name: score_counts; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.score_counts (
    board text NOT NULL,
    level integer NOT NULL,
    bucket bigint NOT NULL,
    shard integer NOT NULL,
    n bigint NOT NULL
);


--
-- Name: scores; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.scores (
    board text NOT NULL,
    player text NOT NULL,
    score bigint NOT NULL,
    sort_key bigint NOT NULL,
    achieved_ms bigint NOT NULL
);


--
-- Name: slots; Type: TABLE; Schema: public; Owner: -
--

CREATE TABLE public.slots (
    player text NOT NULL,
    name text NOT NULL,
    version bigint NOT NULL,
    saved_ms bigint NOT NULL,
    description text NOT NULL,
    played_ms bigint NOT NULL,
    data bytea NOT NULL
);


--
-- Data for Name: crash_reports; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.crash_reports (player, day, received_ms, fatal, message, stack, custom_keys) FROM stdin;
c1de374a301aed8966c519626f6149f5	2027-01-03	1798980072239	1	boom 0	at Cat::Merge	{"mode":"normal"}
2dda7cf30d01cc556f0ce988c0f955d0	2027-01-03	1798980072336	0	boom 1	at Cat::Merge	{"mode":"normal"}
3f7799c00c28440a15755c39f1857f28	2027-01-03	1798980072430	1	boom 2	at Cat::Merge	{"mode":"normal"}
cf8a493ecd82cd55bae7d5bb61903684	2027-01-03	1798980072477	0	boom 3	at Cat::Merge	{"mode":"normal"}
680ddf5ab280c4780e05018aa2556e15	2027-01-03	1798980072539	1	boom 4	at Cat::Merge	{"mode":"normal"}
\.


--
-- Data for Name: events; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.events (player, name, day, value, event_ms, received_ms) FROM stdin;
c1de374a301aed8966c519626f6149f5	play_start_n	2027-01-03	1	1798980072219	1798980072227
c1de374a301aed8966c519626f6149f5	coins_0	2027-01-03	0	0	1798980072227
2dda7cf30d01cc556f0ce988c0f955d0	play_start_n	2027-01-03	1	1798980072312	1798980072317
2dda7cf30d01cc556f0ce988c0f955d0	coins_1	2027-01-03	1	0	1798980072317
3f7799c00c28440a15755c39f1857f28	play_start_n	2027-01-03	1	1798980072426	1798980072426
3f7799c00c28440a15755c39f1857f28	coins_2	2027-01-03	2	0	1798980072426
cf8a493ecd82cd55bae7d5bb61903684	play_start_n	2027-01-03	1	1798980072475	1798980072476
cf8a493ecd82cd55bae7d5bb61903684	coins_3	2027-01-03	3	0	1798980072476
680ddf5ab280c4780e05018aa2556e15	play_start_n	2027-01-03	1	1798980072522	1798980072523
680ddf5ab280c4780e05018aa2556e15	coins_4	2027-01-03	4	0	1798980072523
\.


--
-- Data for Name: players; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.players (id, token_hash, display_name, created_ms) FROM stdin;
c1de374a301aed8966c519626f6149f5	\\xe3dd1a479bcc19a5d863b4f75696636cd3115b371189f916a2eb49b08b9a904a	Mittens	1798980072164
2dda7cf30d01cc556f0ce988c0f955d0	\\x8dbea50f4470f1e4b4a3aafee964ec2dfe8560775ff4b688177157d6ff8340a8	Ça va 猫	1798980072250
3f7799c00c28440a15755c39f1857f28	\\xf53b463ca944702274fff0a1f0443140fdb59f3b4ecd9908e6b528bca0ce9830		1798980072351
cf8a493ecd82cd55bae7d5bb61903684	\\x09cff12dfafcba12d18fe978d2bdc156ad0003e3bf04c8318925d810d4411c73	Tabby	1798980072441
680ddf5ab280c4780e05018aa2556e15	\\xf8e548fa2f894a2ef0bc763054c9a69a694e9d2012ad502e4313960905d7c13f	Nyan	1798980072486
\.


--
-- Data for Name: rate_buckets; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.rate_buckets (key, tokens, at_ms) FROM stdin;
create:127.0.0.1	25.164500000000004	1798980072486
\.


--
-- Data for Name: replays; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.replays (id, board, player, score, end_cause, game_version, state, data, submitted_ms, claimed_by, claimed_until_ms, attempts, finished_ms, verdict) FROM stdin;
1	purrfall.normal	c1de374a301aed8966c519626f6149f5	1001	1	0.1.0	ranked	\\x5046525a2073746f7265642067616d65203020000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff	1798980072248		0	0	0	
2	purrfall.normal	2dda7cf30d01cc556f0ce988c0f955d0	2001	1	0.1.0	ranked	\\x5046525a2073746f7265642067616d65203120000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff	1798980072343		0	0	0	
3	purrfall.normal	3f7799c00c28440a15755c39f1857f28	3001	1	0.1.0	ranked	\\x5046525a2073746f7265642067616d65203220000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff	1798980072434		0	0	0	
4	purrfall.normal	cf8a493ecd82cd55bae7d5bb61903684	4001	1	0.1.0	ranked	\\x5046525a2073746f7265642067616d65203320000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff	1798980072483		0	0	0	
5	purrfall.normal	680ddf5ab280c4780e05018aa2556e15	5001	1	0.1.0	ranked	\\x5046525a2073746f7265642067616d65203420000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f303132333435363738393a3b3c3d3e3f404142434445464748494a4b4c4d4e4f505152535455565758595a5b5c5d5e5f606162636465666768696a6b6c6d6e6f707172737475767778797a7b7c7d7e7f808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9fa0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfe0e1e2e3e4e5e6e7e8e9eaebecedeeeff0f1f2f3f4f5f6f7f8f9fafbfcfdfeff	1798980072548		0	0	0	
\.


--
-- Data for Name: schema_version; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.schema_version (version, description, applied_ms) FROM stdin;
1	players, scores and their bucket counts, slots, events, crash reports	1798980072121
2	rate-limit buckets shared by every server	1798980072127
3	bucket counts in sixteens	1798980072128
4	replays of the submitted scores and their checks	1798980072133
\.


--
-- Data for Name: score_counts; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.score_counts (board, level, bucket, shard, n) FROM stdin;
purrfall.normal	4	6249937	1	1
purrfall.normal	8	390621	2	1
purrfall.speed	0	99999300	0	1
purrfall.speed	4	6249956	0	1
purrfall.score	0	60000	0	1
purrfall.score	4	3750	1	1
purrfall.score	8	234	1	1
purrfall.score	12	14	7	1
purrfall.normal	0	99998999	0	1
purrfall.normal	0	99999000	0	0
purrfall.normal	8	390617	2	1
purrfall.score	0	75000	0	1
purrfall.score	4	4687	1	1
purrfall.score	8	292	2	1
purrfall.speed	0	99999400	0	1
purrfall.speed	4	6249962	1	1
purrfall.speed	8	390622	0	2
purrfall.score	12	18	5	1
purrfall.normal	0	99995999	0	1
purrfall.normal	0	99996000	0	0
purrfall.normal	4	6249749	1	1
purrfall.normal	4	6249750	0	0
purrfall.normal	4	6249687	1	1
purrfall.score	0	65000	0	1
purrfall.score	4	4062	0	1
purrfall.score	8	253	2	1
purrfall.score	12	15	3	1
purrfall.score	16	0	0	2
purrfall.normal	8	390605	0	1
purrfall.normal	0	99997999	0	1
purrfall.normal	0	99998000	0	0
purrfall.normal	4	6249874	0	1
purrfall.normal	4	6249875	0	0
purrfall.normal	4	6249812	0	1
purrfall.normal	8	390613	1	1
purrfall.normal	12	24412	3	1
purrfall.normal	16	1525	12	5
purrfall.normal	20	95	5	5
purrfall.speed	0	99999500	0	1
purrfall.speed	4	6249968	1	1
purrfall.min	0	99999640	0	1
purrfall.min	4	6249977	0	1
purrfall.min	8	390623	2	5
purrfall.min	0	99999500	0	3
purrfall.min	4	6249968	1	3
purrfall.min	12	24413	6	5
purrfall.min	16	1525	11	5
purrfall.min	20	95	2	5
purrfall.score	0	80000	0	1
purrfall.score	0	70000	0	1
purrfall.score	4	4375	0	1
purrfall.score	8	273	1	1
purrfall.score	12	17	4	1
purrfall.normal	0	99996999	0	1
purrfall.normal	0	99997000	0	0
purrfall.normal	8	390609	2	1
purrfall.normal	12	24413	5	4
purrfall.speed	0	99999600	0	1
purrfall.speed	4	6249975	0	1
purrfall.speed	8	390623	0	2
purrfall.speed	12	24413	4	4
purrfall.speed	16	1525	0	4
purrfall.speed	20	95	0	4
purrfall.min	0	99999730	0	1
purrfall.min	4	6249983	0	1
purrfall.score	4	5000	1	1
purrfall.score	8	312	0	1
purrfall.score	12	19	5	1
purrfall.score	16	1	12	3
purrfall.score	20	0	7	5
purrfall.normal	0	99994999	0	1
purrfall.normal	0	99995000	0	0
\.


--
-- Data for Name: scores; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.scores (board, player, score, sort_key, achieved_ms) FROM stdin;
purrfall.speed	c1de374a301aed8966c519626f6149f5	700	99999300	1798980072195
purrfall.min	c1de374a301aed8966c519626f6149f5	500	99999500	1798980072197
purrfall.score	c1de374a301aed8966c519626f6149f5	60000	60000	1798980072207
purrfall.normal	c1de374a301aed8966c519626f6149f5	1001	99998999	1798980072244
purrfall.speed	2dda7cf30d01cc556f0ce988c0f955d0	600	99999400	1798980072267
purrfall.min	2dda7cf30d01cc556f0ce988c0f955d0	500	99999500	1798980072272
purrfall.score	2dda7cf30d01cc556f0ce988c0f955d0	65000	65000	1798980072287
purrfall.normal	2dda7cf30d01cc556f0ce988c0f955d0	2001	99997999	1798980072337
purrfall.speed	3f7799c00c28440a15755c39f1857f28	500	99999500	1798980072376
purrfall.min	3f7799c00c28440a15755c39f1857f28	500	99999500	1798980072387
purrfall.score	3f7799c00c28440a15755c39f1857f28	70000	70000	1798980072411
purrfall.normal	3f7799c00c28440a15755c39f1857f28	3001	99996999	1798980072434
purrfall.speed	cf8a493ecd82cd55bae7d5bb61903684	400	99999600	1798980072460
purrfall.min	cf8a493ecd82cd55bae7d5bb61903684	270	99999730	1798980072470
purrfall.score	cf8a493ecd82cd55bae7d5bb61903684	75000	75000	1798980072472
purrfall.normal	cf8a493ecd82cd55bae7d5bb61903684	4001	99995999	1798980072479
purrfall.min	680ddf5ab280c4780e05018aa2556e15	360	99999640	1798980072495
purrfall.score	680ddf5ab280c4780e05018aa2556e15	80000	80000	1798980072516
purrfall.normal	680ddf5ab280c4780e05018aa2556e15	5001	99994999	1798980072547
\.


--
-- Data for Name: slots; Type: TABLE DATA; Schema: public; Owner: -
--

COPY public.slots (player, name, version, saved_ms, description, played_ms, data) FROM stdin;
c1de374a301aed8966c519626f6149f5	user_data	1	1798980072215	saved 0	0	\\x00070e151c232a31383f464d545b626970777e858c939aa1a8afb6bdc4cbd2d9e0e7eef5fc030a11181f262d343b424950575e656c737a81888f969da4abb2b9c0c7ced5dce3eaf1f8ff060d141b222930373e454c535a61686f767d848b9299a0a7aeb5bcc3cad1d8dfe6edf4fb020910171e252c333a41484f565d646b727980878e959ca3aab1b8bfc6cdd4dbe2e9f0f7fe050c131a21282f363d444b525960676e757c838a91989fa6adb4bbc2c9d0d7dee5ecf3fa01080f161d242b323940474e555c636a71787f868d949ba2a9b0b7bec5ccd3dae1e8eff6fd040b121920272e353c434a51585f666d747b828990979ea5acb3bac1c8cfd6dde4ebf2f900070e151c232a31383f464d545b626970777e858c939aa1a8afb6bdc4cbd2d9e0e7eef5fc030a11181f262d
2dda7cf30d01cc556f0ce988c0f955d0	user_data	2	1798980072304	saved 1	1000	\\x0109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9f1f90109111921293139414951596169717981899199a1a9b1b9c1c9d1d9e1e9
2dda7cf30d01cc556f0ce988c0f955d0	extra.slot-2	1	1798980072309		0	\\x0001022062696e617279
3f7799c00c28440a15755c39f1857f28	user_data	3	1798980072425	saved 2	2000	\\x020b141d262f38414a535c656e778089929ba4adb6bfc8d1dae3ecf5fe071019222b343d464f58616a737c858e97a0a9b2bbc4cdd6dfe8f1fa030c151e273039424b545d666f78818a939ca5aeb7c0c9d2dbe4edf6ff08111a232c353e475059626b747d868f98a1aab3bcc5ced7e0e9f2fb040d161f28313a434c555e677079828b949da6afb8c1cad3dce5eef70009121b242d363f48515a636c757e879099a2abb4bdc6cfd8e1eaf3fc050e172029323b444d565f68717a838c959ea7b0b9c2cbd4dde6eff8010a131c252e374049525b646d767f88919aa3acb5bec7d0d9e2ebf4fd060f18212a333c454e576069727b848d969fa8b1bac3ccd5dee7f0f9020b141d262f38414a535c656e778089929ba4adb6bfc8d1dae3ecf5fe071019222b343d464f58616a737c858e97a0a9b2bbc4cdd6dfe8f1fa030c151e273039424b545d666f78818a939ca5aeb7c0c9d2dbe4edf6ff08111a232c353e475059626b747d868f98a1aab3bcc5ced7e0e9f2fb040d161f28313a434c555e677079828b949da6afb8c1cad3dce5eef70009
cf8a493ecd82cd55bae7d5bb61903684	user_data	1	1798980072474	saved 0	0	\\x000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a949ea8b2bcc6d0dae4eef8020c16202a343e48525c66707a848e98a2acb6c0cad4dee8f2fc06101a242e38424c56606a747e88929ca6b0bac4ced8e2ecf6000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a949ea8b2bcc6d0dae4eef8020c16202a343e48525c66707a848e98a2acb6c0cad4dee8f2fc06101a242e38424c56606a747e88929ca6b0bac4ced8e2ecf6000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a949ea8b2bcc6d0dae4eef8020c16202a343e48525c66707a848e98a2acb6c0cad4dee8f2fc06101a242e38424c56606a747e88929ca6b0bac4ced8e2ecf6000a141e28323c46505a646e78828c96a0aab4bec8d2dce6f0fa040e18222c36404a545e68727c86909aa4aeb8c2ccd6e0eaf4fe08121c26303a444e58626c76808a
680ddf5ab280c4780e05018aa2556e15	user_data	2	1798980072521	saved 1	1000	\\x010c17222d38434e59646f7a85909ba6b1bcc7d2dde8f3fe09141f2a35404b56616c77828d98a3aeb9c4cfdae5f0fb06111c27323d48535e69747f8a95a0abb6c1ccd7e2edf8030e19242f3a45505b66717c87929da8b3bec9d4dfeaf5000b16212c37424d58636e79848f9aa5b0bbc6d1dce7f2fd08131e29343f4a55606b76818c97a2adb8c3ced9e4effa05101b26313c47525d68737e89949faab5c0cbd6e1ecf7020d18232e39444f5a65707b86919ca7b2bdc8d3dee9f4ff0a15202b36414c57626d78838e99a4afbac5d0dbe6f1fc07121d28333e49545f6a75808b96a1acb7c2cdd8e3eef9040f1a25303b46515c67727d88939ea9b4bfcad5e0ebf6010c17222d38434e59646f7a85909ba6b1bcc7d2dde8f3fe09141f2a35404b56616c77828d98a3aeb9c4cfdae5f0fb06111c27323d48535e69747f8a95a0abb6c1ccd7e2edf8030e19242f3a45505b66717c87929da8b3bec9d4dfeaf5000b16212c37424d58636e79848f9aa5b0bbc6d1dce7f2fd08131e29343f4a55606b76818c97a2adb8c3ced9e4effa05101b26313c47525d68737e89949faab5c0cbd6e1ecf7020d18232e39444f5a65707b86919ca7b2bdc8d3dee9f4ff0a15202b36414c57626d78838e99a4afbac5d0dbe6f1fc07121d28333e49545f6a75808b96a1acb7c2cdd8e3eef9040f1a25303b46515c6772
\.


--
-- Name: replays_id_seq; Type: SEQUENCE SET; Schema: public; Owner: -
--

SELECT pg_catalog.setval('public.replays_id_seq', 5, true);


--
-- Name: players players_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.players
    ADD CONSTRAINT players_pkey PRIMARY KEY (id);


--
-- Name: rate_buckets rate_buckets_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.rate_buckets
    ADD CONSTRAINT rate_buckets_pkey PRIMARY KEY (key);


--
-- Name: replays replays_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.replays
    ADD CONSTRAINT replays_pkey PRIMARY KEY (id);


--
-- Name: schema_version schema_version_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.schema_version
    ADD CONSTRAINT schema_version_pkey PRIMARY KEY (version);


--
-- Name: score_counts score_counts_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.score_counts
    ADD CONSTRAINT score_counts_pkey PRIMARY KEY (board, level, bucket, shard);


--
-- Name: scores scores_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.scores
    ADD CONSTRAINT scores_pkey PRIMARY KEY (board, player);


--
-- Name: slots slots_pkey; Type: CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.slots
    ADD CONSTRAINT slots_pkey PRIMARY KEY (player, name);


--
-- Name: events_day; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX events_day ON public.events USING btree (day, name);


--
-- Name: replays_player; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX replays_player ON public.replays USING btree (player, board, state, id);


--
-- Name: replays_queue; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX replays_queue ON public.replays USING btree (state, game_version, id);


--
-- Name: scores_order; Type: INDEX; Schema: public; Owner: -
--

CREATE INDEX scores_order ON public.scores USING btree (board, sort_key, achieved_ms, player);


--
-- Name: replays replays_player_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.replays
    ADD CONSTRAINT replays_player_fkey FOREIGN KEY (player) REFERENCES public.players(id);


--
-- Name: scores scores_player_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.scores
    ADD CONSTRAINT scores_player_fkey FOREIGN KEY (player) REFERENCES public.players(id);


--
-- Name: slots slots_player_fkey; Type: FK CONSTRAINT; Schema: public; Owner: -
--

ALTER TABLE ONLY public.slots
    ADD CONSTRAINT slots_player_fkey FOREIGN KEY (player) REFERENCES public.players(id);


--
-- PostgreSQL database dump complete
--

\unrestrict RjeAPsOZ7PPBtBJRXzWnfrXctDdymBKFjZf8wnmOsOjh0yMWIKqoyqzv6IZICCn

